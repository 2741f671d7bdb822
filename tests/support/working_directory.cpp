#include "support/working_directory.h"

namespace support {

DriveAt::DriveAt(const TempDir& directory) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory.path());
}

DriveAt::~DriveAt() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace support
