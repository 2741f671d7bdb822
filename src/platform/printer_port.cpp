#include "platform/printer_port.h"

#include "platform/broken_pipes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// A failed create: ENOENT means that a directory on the way does not exist, ENOSPC and EDQUOT
// that the directory cannot take another entry.
FileFailure failure_of_create(int host_error) {
  if (host_error == ENOENT) return FileFailure::path_not_found;
  if (host_error == ENOSPC || host_error == EDQUOT) return FileFailure::no_room;
  return failure_of_host_error(host_error);
}

}  // namespace

PortOpening open_printer_port(const PrinterTarget& target) {
  ignore_broken_pipes();
  switch (target.kind) {
    case PrinterTarget::Kind::command: return open_port_command(target.command);
    case PrinterTarget::Kind::socket: return open_port_socket(target.host, target.port, target.port_valid);
    case PrinterTarget::Kind::file: break;
  }
  return open_port_file(target.path);
}

PortOpening open_port_file(const std::string& path) {
  // Opened without blocking, so that a device or FIFO that nobody serves fails instead of hanging.
  constexpr int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  struct stat status {};
  const bool fifo = ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
  int fd = -1;
  if (fifo) {
    // Read-write would make this process a reader of its own FIFO; write-only needs a real one.
    fd = ::open(path.c_str(), O_WRONLY | common);
  } else {
    // Read-write first, then write-only; a read-only try would give a port that takes no byte.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | common, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | common, 0666);
    }
  }
  if (fd < 0) return {nullptr, failure_of_create(errno)};
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int host_error = errno;
    ::close(fd);
    return {nullptr, failure_of_host_error(host_error)};
  }
  return {std::make_unique<HostFile>(fd, HostFile::Use::writing), FileFailure::none};
}

}  // namespace platform
