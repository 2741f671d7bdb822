#include "platform/errors/file_failure.h"

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Like errno, the host's reason belongs to the process: the failure is mapped deep in a host
// request, far from the run that reports it, and the next failure replaces it.
std::optional<HostReason>& kept_reason() {
  static std::optional<HostReason> reason;
  return reason;
}

}  // namespace

FileFailure failure_of_host_error(int host_error, std::string_view what) {
  if (host_error != 0) kept_reason() = HostReason{std::string(what), std::strerror(host_error)};
  switch (host_error) {
    case 0: return FileFailure::none;
    case ENOENT: return FileFailure::not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileFailure::path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR: return FileFailure::access_denied;
    case EBUSY:
    case ETXTBSY: return FileFailure::lock_violation;
    case EROFS: return FileFailure::write_protected;
    case ENOSPC:
    case EDQUOT: return FileFailure::no_space;
    case ETIMEDOUT:
    case EAGAIN: return FileFailure::not_ready;  // a blocking request that timed out
    case EPIPE:
    case ECONNRESET:
    case EIO: return FileFailure::write_fault;
    default: return FileFailure::other;
  }
}

FileFailure keep_host_reason(FileFailure failure, std::string_view what, std::string_view reason) {
  kept_reason() = HostReason{std::string(what), std::string(reason)};
  return failure;
}

std::string stalled_reason(std::chrono::milliseconds stall_limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(stall_limit).count();
  return seconds > 0 ? "no progress for " + std::to_string(seconds) + " s"
                     : "no progress for " + std::to_string(stall_limit.count()) + " ms";
}

void name_host_reason(std::string_view what) {
  if (kept_reason() && kept_reason()->what.empty()) kept_reason()->what = what;
}

std::optional<HostReason> take_host_reason() {
  std::optional<HostReason> reason = std::move(kept_reason());
  kept_reason().reset();
  return reason;
}

}  // namespace platform
