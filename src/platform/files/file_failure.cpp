/*
 * Folds the host's errno values into the smaller set of failures the channels report; several
 * errors share one kind, and a number with no case of its own becomes other.
 */
#include "platform/files/file_failure.h"

#include <cerrno>

namespace platform {

FileFailure failure_of_host_error(int host_error) {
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
    // EWOULDBLOCK needs no label: on Linux it equals EAGAIN, and a duplicate case would not
    // compile.
    case ETIMEDOUT:
    case EAGAIN: return FileFailure::not_ready;  // a blocking request that timed out
    case EPIPE:
    case ECONNRESET:
    case EIO: return FileFailure::write_fault;
    default: return FileFailure::other;
  }
}

}  // namespace platform
