/*
 * Changes the host's current directory before restarting the drive, both on construction and on
 * destruction.
 */
#include "support/drive_at.h"

#include "platform/drive/drive.h"
#include "platform/machine.h"

namespace support {

DriveAt::DriveAt(const TempDir& directory) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(directory.path());
  platform::restart_drive();
}

DriveAt::~DriveAt() {
  // Taking an error code keeps a failed return from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  platform::restart_drive();
}

}  // namespace support
