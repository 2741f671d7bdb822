#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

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

// The failure kind of a host error number (an errno value). The host's own reason is kept as
// well (see HostReason), concerning `what` when it is given.
FileFailure failure_of_host_error(int host_error, std::string_view what = {});

// The host's own account of the failure mapped last: what it concerned (a path, a command;
// empty when the mapping did not know) and why ("Read-only file system", "exited with status
// 1"). A DOS error number says only the kind; whoever reports the error to the user takes this
// when the error reaches it, so the report can say what the host said.
struct HostReason {
  std::string what;
  std::string reason;
};

// Keeps `failure` with a reason of the program's own (a command's exit status, a refusal that no
// errno names); returns `failure`.
FileFailure keep_host_reason(FileFailure failure, std::string_view what, std::string_view reason);
// The reason of a printer or child given up after `stall_limit` without a sign of life:
// "no progress for 120 s".
std::string stalled_reason(std::chrono::milliseconds stall_limit);
// Gives the kept reason a `what` when it has none yet: the port names its target here.
void name_host_reason(std::string_view what);
// The kept reason, forgotten as it is taken; nothing when no failure was kept since.
std::optional<HostReason> take_host_reason();

}  // namespace platform
