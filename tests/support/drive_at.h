#pragma once

#include <filesystem>

#include "support/temp_dir.h"

namespace support {

// Makes a temporary directory the current one, of the host and of drive C:, while the object
// lives; the previous one comes back afterwards. Declare it after the directory, so that it ends
// first.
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
