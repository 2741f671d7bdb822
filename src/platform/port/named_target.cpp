#include "platform/port/named_target.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/port/whole_file_job.h"
#include "posix/host_path.h"
#include "posix/named_output.h"
#include "posix/retry.h"

namespace platform {
namespace {

constexpr int in_place_flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

NamedTarget failed(FileFailure failure) {
  NamedTarget target;
  target.failure = failure;
  return target;
}

// A target that the shared-directory rules refuse, with the refusal as its reason.
FileFailure refused_for(const std::string& path, const std::string& refusal) {
  return keep_host_reason(FileFailure::access_denied, path, refusal);
}

NamedTarget written_in_place(int fd) {
  if (fd < 0) return failed(failure_of_host_error(errno));
  NamedTarget target;
  target.fd = fd;
  return target;
}

// A FIFO or device node, written as it is. Its path has no link left in it: one there now, or
// another file than the one `seen`, was put in its place meanwhile, and is not opened.
NamedTarget open_device(const std::string& path, const struct stat& seen) {
  const bool fifo = S_ISFIFO(seen.st_mode);
  constexpr int flags = in_place_flags | O_NOFOLLOW;
  // Read-write would make this process a reader of its own FIFO; write-only needs a real one.
  int fd = ::open(path.c_str(), (fifo ? O_WRONLY : O_RDWR) | flags);
  if (fd < 0 && !fifo && (errno == EACCES || errno == EPERM)) {
    // A read-only try would give a port that takes no byte.
    fd = ::open(path.c_str(), O_WRONLY | flags);
  }
  if (fd >= 0 && !posix::is_file_seen(fd, seen)) {
    ::close(fd);
    return failed(
        keep_host_reason(FileFailure::access_denied, path, "replaced while it was being opened"));
  }
  NamedTarget target = written_in_place(fd);
  target.device = fd >= 0;
  return target;
}

// A socket bound at `path`: a stream connection to whoever listens there.
int connect_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (posix::retry_after_signal(-1, ::connect, fd, reinterpret_cast<const sockaddr*>(&address),
                                static_cast<socklen_t>(sizeof address)) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

bool goes_to_standard_output(const PrinterTarget& target) {
  if (target.kind != PrinterTarget::Kind::file && target.kind != PrinterTarget::Kind::pdf)
    return false;
  if (target.standard_output) return true;
  if (!target.follow_links || target.path.empty()) return false;
  const posix::NamedPath place = posix::follow_named_path(target.path);
  return place.kind == posix::NamedPath::Kind::descriptor && place.descriptor == STDOUT_FILENO;
}

int open_own_descriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return -1;
  if (!S_ISREG(status.st_mode) && !S_ISSOCK(status.st_mode)) {
    char own[64];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
    const int opened = ::open(own, O_WRONLY | in_place_flags);
    if (opened >= 0) return opened;
    // Where the host does not let it be opened again (another user's pipe), it is shared.
  }
  return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

NamedTarget open_named_target(const std::string& path) {
  using Way = posix::NamedOutput::Way;
  const posix::NamedOutput output = posix::named_output(path);
  switch (output.way) {
    case Way::standard_output: return written_in_place(open_own_descriptor(STDOUT_FILENO));
    case Way::open_file:
      if (output.descriptor >= 0) return written_in_place(open_own_descriptor(output.descriptor));
      return written_in_place(::open(output.path.c_str(), O_WRONLY | in_place_flags));
    case Way::refused:
      if (!output.refusal.empty()) return failed(refused_for(output.path, output.refusal));
      return failed(failure_of_create(output.error));
    case Way::directory: return failed(FileFailure::access_denied);
    case Way::in_place:
      if (S_ISSOCK(output.seen.st_mode)) return written_in_place(connect_socket(output.path));
      return open_device(output.path, output.seen);
    case Way::whole_file: break;
  }
  NamedTarget target;
  target.file = output.path;
  if (output.exists) {
    target.mode = kept_permissions(output.seen);
    target.file_exists = true;
  }
  return target;
}

}  // namespace platform
