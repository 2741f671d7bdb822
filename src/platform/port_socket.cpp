#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/printer_port.h"

namespace platform {
namespace {

// A network printer that does not answer the connection within this time is not there.
constexpr int connect_timeout_ms = 20'000;
// A printer that takes no byte for this long is not ready: the write fails instead of hanging.
constexpr int send_timeout_seconds = 120;

// Connects `fd` (non-blocking) to `address`; returns 0 or the host error.
int connect_within_timeout(int fd, const addrinfo& address) {
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  pollfd waiting{fd, POLLOUT, 0};
  int ready = 0;
  do {
    ready = ::poll(&waiting, 1, connect_timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  int connect_error = 0;
  socklen_t length = sizeof connect_error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &connect_error, &length) != 0) return errno;
  return connect_error;
}

// Makes a connected socket blocking again, with the send timeout.
int settle(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  const timeval timeout{send_timeout_seconds, 0};
  if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) return errno;
  return 0;
}

}  // namespace

PortOpening open_port_socket(const std::string& host, std::uint16_t port, bool port_valid) {
  if (!port_valid) return {nullptr, FileFailure::other};
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0) {
    return {nullptr, FileFailure::other};
  }
  int last_error = ECONNREFUSED;
  int connected = -1;
  for (const addrinfo* address = addresses; address && connected < 0; address = address->ai_next) {
    const int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                            address->ai_protocol);
    if (fd < 0) {
      last_error = errno;
      continue;
    }
    last_error = connect_within_timeout(fd, *address);
    if (last_error == 0) last_error = settle(fd);
    if (last_error == 0) {
      connected = fd;
    } else {
      ::close(fd);
    }
  }
  ::freeaddrinfo(addresses);
  if (connected < 0) return {nullptr, failure_of_host_error(last_error)};
  return {std::make_unique<HostFile>(connected, HostFile::Use::writing), FileFailure::none};
}

}  // namespace platform
