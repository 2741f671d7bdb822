#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

namespace test_support {

// A network printer on 127.0.0.1 for one connection, served by a thread of its own. It keeps
// what it receives until the sender closes, or, with `close_after`, resets the connection once
// it has that many bytes. Every wait is bounded, so a test that goes wrong fails instead of hanging.
class LoopbackListener {
 public:
  static constexpr std::size_t never = std::numeric_limits<std::size_t>::max();
  static constexpr int wait_ms = 10'000;

  explicit LoopbackListener(std::size_t close_after = never) : close_after_(close_after) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        ::listen(listener_, 1) == 0) {
      port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackListener() { received(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }
  std::string target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  // Waits for the connection to end; the bytes that arrived.
  const std::string& received() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }

 private:
  static bool wait_readable(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, wait_ms) == 1;
  }

  void serve() {
    if (port_ != 0 && wait_readable(listener_)) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      char buffer[4096];
      while (connection >= 0 && bytes_.size() < close_after_ && wait_readable(connection)) {
        const std::size_t wanted = std::min(sizeof buffer, close_after_ - bytes_.size());
        const ssize_t got = ::read(connection, buffer, wanted);
        if (got <= 0) break;
        bytes_.append(buffer, static_cast<std::size_t>(got));
      }
      if (connection >= 0) {
        const linger reset{1, 0};  // closing with unread data resets the connection at once
        if (close_after_ != never) ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(connection);
      }
    }
    ::close(listener_);
  }

  std::size_t close_after_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::string bytes_;
  std::thread thread_;
};

}  // namespace test_support
