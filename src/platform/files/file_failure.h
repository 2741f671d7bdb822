#pragma once

namespace platform {

// Why a host file request failed, in the terms the channels report: the kinds of failure a DOS
// device driver or file service would name.
enum class FileFailure {
  none,
  not_found,        // no file of that name (and the port's own file, which is never a source)
  path_not_found,   // a directory part is missing or is not a directory
  access_denied,    // refused by permissions, or the name is a directory
  lock_violation,   // the file or device is busy or locked by someone else
  write_protected,  // a read-only file system
  no_room,          // a new directory entry could not be made
  no_space,         // the medium is full; on a printer device: out of paper
  not_ready,        // the device did not answer in time
  write_fault,      // the device or the peer went away, or the hardware failed
  command_failed,   // a printer command ended with a non-zero exit status
  other,
};

// The failure kind of a host error number (an errno value).
FileFailure failure_of_host_error(int host_error);

}  // namespace platform
