#include "platform/port/targets/socket_target.h"

#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/files/open_file.h"
#include "posix/retry.h"
#include "posix/signal_cleanup.h"

namespace platform {
namespace {

// A network printer that does not answer the connection within this time is not there.
constexpr int connect_timeout_ms = 20'000;

// Connects `fd` (non-blocking) to `address`; returns 0 or the host error.
int connect_within_timeout(int fd, const addrinfo& address) {
  if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  pollfd waiting{fd, POLLOUT, 0};
  const int ready = posix::retry_after_signal(-1, ::poll, &waiting, 1, connect_timeout_ms);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  int connect_error = 0;
  socklen_t length = sizeof connect_error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &connect_error, &length) != 0) return errno;
  return connect_error;
}

// Bytes sent that the printer has not yet taken; -1 where the host does not tell.
int bytes_not_taken(int fd) {
#ifdef TIOCOUTQ
  int queued = 0;
  if (::ioctl(fd, TIOCOUTQ, &queued) == 0) return queued;
#endif
  (void)fd;
  return -1;
}

// A network printer has taken a job when it closes the connection, as such printers do once
// they have read the end of the stream. The wait goes on while the printer takes bytes, and
// gives up when it takes none for the stall limit; what it says meanwhile is read and dropped.
FileFailure wait_for_printer_close(int fd, std::chrono::milliseconds stall_limit) {
  using clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds slice{100};
  auto last_taken = clock::now();
  int queued = bytes_not_taken(fd);
  char answer[4096];
  for (;;) {
    // A signal held back since the hand-over waits only so long for the printer's close.
    if (posix::held_back_signal_overdue()) posix::end_run_for_signal(posix::held_back_signal());
    const auto quiet = clock::now() - last_taken;
    if (quiet >= stall_limit)
      return keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit));
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::min<clock::duration>(slice, stall_limit - quiet));
    pollfd waiting{fd, POLLIN, 0};
    // A signal only ends this slice early: the loop measures the quiet time again.
    const int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()) + 1);
    if (ready < 0 && errno != EINTR) return failure_of_host_error(errno);
    if (ready > 0) {
      const ssize_t got = posix::retry_after_signal(-1, ::recv, fd, answer, sizeof answer, 0);
      if (got == 0) return FileFailure::none;
      if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        return failure_of_host_error(errno);
      }
    }
    const int now_queued = bytes_not_taken(fd);
    if (now_queued < queued) last_taken = clock::now();
    queued = now_queued;
  }
}

// A network printer: its job ends with the end of the stream and the printer's close, or, when
// abandoned, with a reset, which printers take for a broken job.
class SocketEnding final : public PortEnding {
 public:
  SocketEnding(int fd, std::chrono::milliseconds stall_limit) : stall_limit_(stall_limit) {
    cleanup_.reset_socket(fd);
  }

  FileFailure deliver(int fd) override {
    FileFailure failure = FileFailure::none;
    {
      posix::HeldSignals held;  // the end of the stream and the handing over as one step
      if (::shutdown(fd, SHUT_WR) == 0) {
        cleanup_.handed_over();
      } else {
        failure = failure_of_host_error(errno);
      }
    }
    if (failure == FileFailure::none) failure = wait_for_printer_close(fd, stall_limit_);
    if (failure != FileFailure::none) {
      abandon(fd, failure);
      return failure;
    }
    posix::HeldSignals held;
    cleanup_.clear();
    return close_descriptor(fd);
  }

  FileFailure abandon(int fd, FileFailure) override {
    posix::HeldSignals held;
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
    cleanup_.clear();
    return FileFailure::none;
  }

 private:
  posix::SignalCleanup cleanup_;
  std::chrono::milliseconds stall_limit_;
};

}  // namespace

PortOpening open_port_socket(const std::string& host, std::uint16_t port, bool port_valid,
                             std::chrono::milliseconds stall_limit) {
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
    if (last_error == 0) {
      connected = fd;
    } else {
      ::close(fd);
    }
  }
  ::freeaddrinfo(addresses);
  if (connected < 0) return {nullptr, failure_of_host_error(last_error)};
  auto ending = std::make_unique<SocketEnding>(connected, stall_limit);
  return {
      std::make_unique<OpenFile>(connected, OpenFile::Use::writing, std::move(ending), stall_limit),
      FileFailure::none};
}

}  // namespace platform
