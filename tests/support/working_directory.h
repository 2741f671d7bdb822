#pragma once

#include <filesystem>

#include "support/temp_dir.h"

namespace support {

// Makes a temporary directory the host's current one while the object lives; the previous one
// comes back afterwards. A machine made after it has its drive C: there. Declare it after the
// directory, so that it ends first.
class DriveAt {
 public:
  explicit DriveAt(const TempDir& directory);
  ~DriveAt();
  DriveAt(const DriveAt&) = delete;
  DriveAt& operator=(const DriveAt&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace support
