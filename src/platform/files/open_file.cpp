#include "platform/files/open_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "posix/retry.h"

namespace platform {
namespace {

bool is_character_device_descriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return true;  // unknown: treated as the kind that can stall
  return !S_ISREG(status.st_mode);
}

using Clock = std::chrono::steady_clock;

// Waits until `fd` may take bytes again; false once `deadline` has passed. A device that said it
// could take bytes and then took none (`said_ready`) gets a short pause before it is asked again,
// so that the wait never spins; a signal meanwhile does not make it longer. The device is asked
// again at least every `look_again`, not trusted to wake the wait: a pseudo-terminal gets room
// without waking its writer, and a wait to the deadline would find that room only then, take a
// few more bytes and start the stall limit afresh.
bool wait_until_writable(int fd, Clock::time_point deadline, bool said_ready) {
  constexpr std::chrono::milliseconds pause{20};
  constexpr std::chrono::milliseconds look_again{100};
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (said_ready) {
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, left));
      said_ready = false;
      continue;
    }
    pollfd waiting{fd, POLLOUT, 0};
    // Not retried as it stands: after a signal, the wait is measured again to the same deadline.
    const int ready = ::poll(&waiting, 1, static_cast<int>(std::min(left, look_again).count()));
    if (ready > 0) return true;  // POLLERR and POLLHUP show in the next write
    if (ready < 0 && errno != EINTR) return true;
  }
}

// Writes all of `size` bytes unless the host fails or takes nothing. A character device does not
// block: it is waited for, as long as it takes a byte within the stall limit of the first byte
// offered and then of the last one it took.
TransferResult write_fully(int fd, const char* data, std::size_t size,
                           std::chrono::milliseconds stall_limit) {
  TransferResult result;
  auto deadline = Clock::now() + stall_limit;
  bool said_ready = false;
  while (result.count < size) {
    const ssize_t written =
        posix::retry_after_signal(-1, ::write, fd, data + result.count, size - result.count);
    if (written < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        said_ready = wait_until_writable(fd, deadline, said_ready);
        if (said_ready) continue;
        result.failure = keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit));
        return result;
      }
      result.failure = failure_of_host_error(errno);
      return result;
    }
    if (written == 0) return result;
    result.count += static_cast<std::size_t>(written);
    deadline = Clock::now() + stall_limit;
    said_ready = false;
  }
  return result;
}

TransferResult read_some(int fd, char* buffer, std::size_t size) {
  const ssize_t got = posix::retry_after_signal(-1, ::read, fd, buffer, size);
  if (got < 0) return {0, failure_of_host_error(errno)};
  return {static_cast<std::size_t>(got), FileFailure::none};
}

}  // namespace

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

OpenFile::OpenFile(int fd, Use use, std::unique_ptr<PortEnding> ending,
                   std::chrono::milliseconds stall_limit)
    : fd_(fd),
      use_(use),
      ending_(std::move(ending)),
      stall_limit_(stall_limit),
      character_device_(is_character_device_descriptor(fd)) {
  // A printer that stops taking bytes must end in an error, not hold the program forever.
  set_blocking(fd_, !(use_ == Use::writing && character_device_));
}

OpenFile::OpenFile(int fd, Use use, Known known, std::chrono::milliseconds stall_limit)
    : fd_(fd), use_(use), stall_limit_(stall_limit), character_device_(known.character_device) {}

OpenFile::~OpenFile() {
  if (fd_ >= 0) end(failed_ == FileFailure::none ? FileFailure::other : failed_);
}

TransferResult OpenFile::read(char* buffer, std::size_t size) {
  if (use_ != Use::reading || fd_ < 0) return {0, FileFailure::other};
  return read_some(fd_, buffer, size);
}

TransferResult OpenFile::write(std::string_view bytes) {
  if (use_ != Use::writing || fd_ < 0) return {0, FileFailure::other};
  if (failed_ != FileFailure::none) return {0, failed_};  // the job is lost already
  const TransferResult result = write_fully(fd_, bytes.data(), bytes.size(), stall_limit_);
  if (result.failure != FileFailure::none) {
    failed_ = result.failure;
  } else if (result.count != bytes.size()) {
    failed_ = FileFailure::no_space;
  }
  written_ += result.count;
  if (ending_ && failed_ == FileFailure::none) ending_->written(written_);
  return {result.count, failed_};
}

FileFailure OpenFile::close() {
  if (fd_ < 0) return FileFailure::none;
  return end(failed_);
}

// Abandons the job after `failure`, else delivers it; closes the descriptor either way.
FileFailure OpenFile::end(FileFailure failure) {
  const int fd = std::exchange(fd_, -1);
  const std::unique_ptr<PortEnding> ending = std::move(ending_);
  if (!ending) {
    const FileFailure closed = close_descriptor(fd);
    return failure == FileFailure::none ? closed : FileFailure::none;
  }
  return failure == FileFailure::none ? ending->deliver(fd) : ending->abandon(fd, failure);
}

}  // namespace platform
