#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/open_file.h"
#include "platform/port/printer_port.h"
#include "platform/port/printer_target.h"

// Small helpers of the printer port tests: opening a target as PRNBAR_LPT1 names it, streams of
// every byte value, writes in pieces, the names in a directory, a watch on a command's processes.
namespace support {

// The port at `setting`, for a job titled `job_title`; it gives up on a target that takes no byte
// for `stall_limit`, and puts a job that replaces a file in place with `rename`.
inline platform::PortOpening open_target(
    const std::string& setting, std::string_view job_title = "JOB.TXT",
    std::chrono::milliseconds stall_limit = platform::default_write_stall_limit,
    posix::WholeFile::Rename& rename = posix::WholeFile::host_rename()) {
  return platform::open_printer_port(platform::parse_printer_target(setting), job_title,
                                     stall_limit, rename);
}

// The same, as a machine whose current directory is `directory` opens it: a relative path (the
// default LPT1's too) is taken from there, not from the process's working directory.
inline platform::PortOpening open_target_in(
    const std::string& directory, const std::string& setting,
    std::string_view job_title = "JOB.TXT",
    std::chrono::milliseconds stall_limit = platform::default_write_stall_limit,
    posix::WholeFile::Rename& rename = posix::WholeFile::host_rename()) {
  return platform::open_printer_port(
      platform::placed_in(platform::parse_printer_target(setting), directory), job_title,
      stall_limit, rename);
}

// Writes `bytes` in requests of `piece` bytes; the first failure, or none.
inline platform::FileFailure write_in_pieces(platform::OpenFile& file, std::string_view bytes,
                                             std::size_t piece) {
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const platform::TransferResult result = file.write(bytes.substr(at, piece));
    if (result.failure != platform::FileFailure::none) return result.failure;
  }
  return platform::FileFailure::none;
}

// A stream of every byte value, `size` bytes long.
inline std::string stream_of(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

using Names = std::vector<std::string>;

// The names in `directory`, sorted.
inline Names names_in(const std::filesystem::path& directory) {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A pipe whose writing end every process of a printer command inherits: its reading end sees the
// end of the stream once the last of them has gone.
class ProcessWatch {
 public:
  ProcessWatch() {
    if (::pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
  }
  ~ProcessWatch() {
    for (const int fd : ends_)
      if (fd >= 0) ::close(fd);
  }
  ProcessWatch(const ProcessWatch&) = delete;
  ProcessWatch& operator=(const ProcessWatch&) = delete;

  // Whether every process that inherited the pipe has ended (waiting up to 10 s).
  bool all_gone() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
    pollfd waiting{ends_[0], POLLIN, 0};
    char byte;
    return ::poll(&waiting, 1, 10'000) == 1 && ::read(ends_[0], &byte, 1) == 0;
  }

 private:
  int ends_[2];
};

}  // namespace support
