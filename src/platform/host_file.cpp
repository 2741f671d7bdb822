#include "platform/host_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool is_character_device_descriptor(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return true;  // unknown: at least never hold bytes back
  return !S_ISREG(status.st_mode);
}

std::chrono::milliseconds stall_limit = default_write_stall_limit;

// Waits until `fd` takes bytes again; false when it took none for the whole stall limit.
bool wait_until_writable(int fd) {
  pollfd waiting{fd, POLLOUT, 0};
  for (;;) {
    const int ready = ::poll(&waiting, 1, static_cast<int>(stall_limit.count()));
    if (ready >= 0) return ready > 0;  // POLLERR and POLLHUP show in the next write
    if (errno != EINTR) return true;
  }
}

// Writes all of `size` bytes unless the host fails or takes nothing. A descriptor that does not
// block is waited for, as long as it takes bytes within the stall limit.
TransferResult write_fully(int fd, const char* data, std::size_t size) {
  TransferResult result;
  while (result.count < size) {
    const ssize_t written = ::write(fd, data + result.count, size - result.count);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (wait_until_writable(fd)) continue;
        result.failure = FileFailure::not_ready;
        return result;
      }
      result.failure = failure_of_host_error(errno);
      return result;
    }
    if (written == 0) return result;
    result.count += static_cast<std::size_t>(written);
  }
  return result;
}

TransferResult read_some(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) return {static_cast<std::size_t>(got), FileFailure::none};
    if (errno != EINTR) return {0, failure_of_host_error(errno)};
  }
}

}  // namespace

void set_write_stall_limit(std::chrono::milliseconds limit) { stall_limit = limit; }

HostFile::HostFile(int fd, Use use, int command)
    : fd_(fd), use_(use), command_(command), character_device_(is_character_device_descriptor(fd)) {
  if (!character_device_) {
    cache_.resize(cache_size);
  } else if (use_ == Use::writing) {
    // A printer that stops taking bytes must end in an error, not hold the program forever.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  }
}

HostFile::~HostFile() {
  if (fd_ >= 0 || command_ >= 0) close();
}

TransferResult HostFile::read(char* buffer, std::size_t size) {
  if (use_ != Use::reading || fd_ < 0) return {0, FileFailure::other};
  if (character_device_) return read_some(fd_, buffer, size);
  if (cache_next_ == cache_fill_) {
    const TransferResult refill = read_some(fd_, cache_.data(), cache_.size());
    cache_fill_ = refill.count;
    cache_next_ = 0;
    if (refill.failure != FileFailure::none || refill.count == 0) return refill;
  }
  const std::size_t count = std::min(size, cache_fill_ - cache_next_);
  std::memcpy(buffer, cache_.data() + cache_next_, count);
  cache_next_ += count;
  return {count, FileFailure::none};
}

TransferResult HostFile::write(std::string_view bytes) {
  if (use_ != Use::writing || fd_ < 0) return {0, FileFailure::other};
  if (character_device_) return write_fully(fd_, bytes.data(), bytes.size());
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const std::size_t count = std::min(cache_.size() - cache_fill_, bytes.size() - taken);
    std::memcpy(cache_.data() + cache_fill_, bytes.data() + taken, count);
    cache_fill_ += count;
    taken += count;
    if (cache_fill_ == cache_.size()) {
      if (const FileFailure failure = flush_cache(); failure != FileFailure::none) {
        return {taken, failure};
      }
    }
  }
  return {taken, FileFailure::none};
}

FileFailure HostFile::flush_cache() {
  const TransferResult result = write_fully(fd_, cache_.data(), cache_fill_);
  const bool complete = result.count == cache_fill_;
  cache_fill_ = 0;  // bytes that failed are lost either way; the failure is what counts
  if (result.failure != FileFailure::none) return result.failure;
  return complete ? FileFailure::none : FileFailure::no_space;
}

FileFailure HostFile::close() {
  FileFailure failure = FileFailure::none;
  if (fd_ >= 0) {
    if (use_ == Use::writing && cache_fill_ > 0) failure = flush_cache();
    if (::close(fd_) != 0 && errno != EINTR && failure == FileFailure::none) {
      failure = failure_of_host_error(errno);
    }
    fd_ = -1;
  }
  if (command_ >= 0) {
    int status = 0;
    pid_t waited = 0;
    do {
      waited = ::waitpid(command_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    command_ = -1;
    const bool succeeded = waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!succeeded && failure == FileFailure::none) failure = FileFailure::command_failed;
  }
  return failure;
}

}  // namespace platform
