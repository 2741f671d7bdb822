#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>

namespace support {

// A network printer on 127.0.0.1 for one connection, served by a thread of its own. By default
// it keeps what it receives until the sender ends the stream, then closes; with `close_after`,
// it resets the connection once it has that many bytes. A printer that `holds` the connection
// takes bytes (or, with `reads` false, none) and never closes it until the listener ends, maybe
// sending status lines meanwhile; `at_end_of_stream` tells a test when the sender has ended the
// stream. Every wait is bounded, so a test that goes wrong fails instead of hanging.
class LoopbackListener {
 public:
  static constexpr std::size_t never = std::numeric_limits<std::size_t>::max();
  static constexpr int wait_ms = 10'000;

  struct Printer {
    std::size_t close_after = never;
    bool reads = true;
    bool holds = false;
    std::size_t piece = 4096;              // most bytes taken by one read
    std::chrono::milliseconds pause{0};    // between reads
    int window = 0;                        // receive buffer size; 0: the host's own
    std::chrono::milliseconds chatter{0};  // while holding: a status line this often
    std::function<void()> at_end_of_stream =
        nullptr;  // called once the sender has ended the stream
  };

  explicit LoopbackListener(std::size_t close_after = never)
      : LoopbackListener(Printer{close_after}) {}

  explicit LoopbackListener(Printer printer) : printer_(printer) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (printer_.window > 0) {
      ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &printer_.window, sizeof printer_.window);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::pipe2(release_, O_CLOEXEC) == 0 &&
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        ::listen(listener_, 1) == 0) {
      port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackListener() {
    end_hold();
    received();
    if (release_[0] >= 0) ::close(release_[0]);
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }
  // Ends a hold now: the printer closes the connection.
  void end_hold() {
    if (release_[1] >= 0) ::close(release_[1]);
    release_[1] = -1;
  }
  std::string target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // Waits for the connection to end; the bytes that arrived.
  const std::string& received() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }
  // Waits for the connection to end; whether the sender ended it with a reset.
  bool reset_by_sender() {
    received();
    return reset_;
  }

 private:
  // Waits for `fd` to be readable, or for the listener's end; true when `fd` is readable.
  bool wait_readable(int fd) const {
    pollfd waiting[2] = {{fd, POLLIN, 0}, {release_[0], POLLIN, 0}};
    return ::poll(waiting, 2, wait_ms) > 0 && waiting[0].revents != 0;
  }

  void take(int connection) {
    char buffer[4096];
    while (bytes_.size() < printer_.close_after && wait_readable(connection)) {
      const std::size_t wanted =
          std::min({sizeof buffer, printer_.piece, printer_.close_after - bytes_.size()});
      const ssize_t got = ::read(connection, buffer, wanted);
      if (got < 0 && errno == ECONNRESET) reset_ = true;
      if (got == 0 && printer_.at_end_of_stream) printer_.at_end_of_stream();
      if (got <= 0) break;
      bytes_.append(buffer, static_cast<std::size_t>(got));
      if (printer_.pause.count() > 0) std::this_thread::sleep_for(printer_.pause);
    }
  }

  // Keeps the connection open until the listener ends, saying something now and then if asked.
  void hold(int connection) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    const int every =
        printer_.chatter.count() > 0 ? static_cast<int>(printer_.chatter.count()) : wait_ms;
    pollfd released{release_[0], POLLIN, 0};
    while (std::chrono::steady_clock::now() < until && ::poll(&released, 1, every) == 0) {
      if (printer_.chatter.count() > 0 &&
          ::send(connection, "@PJL INFO STATUS\r\n", 18, MSG_NOSIGNAL) < 0)
        return;
    }
  }

  void serve() {
    if (port_ != 0 && wait_readable(listener_)) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection >= 0 && printer_.reads) take(connection);
      if (connection >= 0 && printer_.holds) hold(connection);
      if (connection >= 0) {
        const linger reset{1, 0};  // closing with unread data resets the connection at once
        if (printer_.close_after != never)
          ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(connection);
      }
    }
    ::close(listener_);
  }

  Printer printer_;
  int listener_ = -1;
  int release_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::string bytes_;
  bool reset_ = false;
  std::thread thread_;
};

}  // namespace support
