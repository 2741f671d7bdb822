#include "platform/files/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int set_blocking(int fd, bool blocking) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return errno;
  const int wanted = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
  if (wanted != flags && ::fcntl(fd, F_SETFL, wanted) != 0) return errno;
  return 0;
}

FileFailure close_descriptor(int fd) {
  // Never retried: Linux has closed the descriptor even when close reports EINTR, and a retry
  // could close one that another thread has opened meanwhile.
  if (::close(fd) == 0 || errno == EINTR) return FileFailure::none;
  return failure_of_host_error(errno);
}

}  // namespace platform
