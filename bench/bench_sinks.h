#pragma once

// Readers of a printer stream for the benchmarks: a local TCP "printer" that takes every byte
// and closes after the sender's end, and a digest of bytes, so that a stream that went over a
// socket can be checked against one written to a file.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

// FNV-1a over a byte stream, with its length.
struct Digest {
  std::uint64_t hash = 1469598103934665603u;
  std::uint64_t size = 0;

  void add(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211u;
    }
    size += count;
  }
  bool operator==(const Digest&) const = default;
};

inline Digest digest_of_file(const std::string& path) {
  Digest digest;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return digest;
  static char block[64 * 1024];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) digest.add(block, got);
  std::fclose(in);
  return digest;
}

// Listens on 127.0.0.1 at a port of the host's choosing and serves one connection at a time on
// its own thread: reads to the end, then closes. It digests what a connection sends when
// `digesting` is on (off for timed runs, so that reading costs what a printer's would).
class SocketPrinter {
 public:
  SocketPrinter() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      std::perror("socket printer");
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SocketPrinter() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
  }
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;

  std::string target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  void set_digesting(bool on) { digesting_ = on; }
  // Connections served to the end so far.
  unsigned served() {
    std::lock_guard<std::mutex> lock(mutex_);
    return served_;
  }
  // What the connection after the first `before` sent (when digesting), once it has ended; an
  // empty digest when it has not ended within 10 s.
  Digest digest_after(unsigned before) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ended_.wait_for(lock, std::chrono::seconds(10), [&] { return served_ > before; }))
      return {};
    return last_;
  }

 private:
  void serve() {
    static char block[256 * 1024];
    while (!stopping_) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Digest digest;
      const bool digesting = digesting_;
      for (ssize_t got; (got = ::read(connection, block, sizeof block)) > 0;) {
        if (digesting) digest.add(block, static_cast<std::size_t>(got));
      }
      {
        // Counted before the close, which lets the sender end: once it has, the count holds it.
        std::lock_guard<std::mutex> lock(mutex_);
        last_ = digest;
        ++served_;
      }
      ended_.notify_all();
      ::close(connection);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> digesting_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  unsigned served_ = 0;
  Digest last_;
  std::thread thread_;
};

}  // namespace bench
