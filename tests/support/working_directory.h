#pragma once

#include <filesystem>

#include "support/temp_dir.h"

namespace support {

// Makes a temporary directory the host's current one while the object lives; the previous one
// comes back afterwards. A machine made after it has its drive C: there. Declare it after the
// directory, so that it ends first.
class WorkingDirectoryAt {
 public:
  explicit WorkingDirectoryAt(const TempDir& directory);
  ~WorkingDirectoryAt();
  WorkingDirectoryAt(const WorkingDirectoryAt&) = delete;
  WorkingDirectoryAt& operator=(const WorkingDirectoryAt&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace support
