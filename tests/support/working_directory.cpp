/*
 * Saves the process-wide current directory, switches it, and switches back on destruction.
 */
#include "support/working_directory.h"

namespace support {

WorkingDirectoryAt::WorkingDirectoryAt(const TempDir& directory)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory.path());
}

WorkingDirectoryAt::~WorkingDirectoryAt() {
  // With an error code, a failed restore does not throw, which would terminate the program here.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace support
