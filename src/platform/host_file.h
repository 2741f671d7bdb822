#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/file_failure.h"
#include "platform/host_files.h"

namespace platform {

// How long a character device may take no byte of a write before the write fails as "not
// ready": a printer that is off, or a pipe or socket whose reader stopped reading.
inline constexpr std::chrono::milliseconds default_write_stall_limit{120'000};
// Sets that limit (tests make it short).
void set_write_stall_limit(std::chrono::milliseconds limit);

// One open file of the host. An ordinary file is read and written through a 64 KiB cache, as an
// operating system's disk buffers would serve it; a character device (a pipe, a socket, a FIFO, a
// device node) gets every request at once.
class HostFile {
 public:
  enum class Use { reading, writing };
  static constexpr std::size_t cache_size = 64 * 1024;

  // Takes over the open descriptor `fd`. `command` is the process id of a printer command whose
  // standard input `fd` is, waited for at the close; -1 for none.
  HostFile(int fd, Use use, int command = -1);
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  TransferResult read(char* buffer, std::size_t size);
  TransferResult write(std::string_view bytes);
  // Hands the cached bytes to the host, closes the descriptor and waits for the command.
  FileFailure close();
  bool is_character_device() const { return character_device_; }

 private:
  FileFailure flush_cache();

  int fd_;
  Use use_;
  int command_;
  bool character_device_;
  std::vector<char> cache_;
  std::size_t cache_fill_ = 0;  // bytes held: to read, or waiting to be written
  std::size_t cache_next_ = 0;  // reading: the next byte to hand out
};

}  // namespace platform
