/*
 * Wraps open, read, write and close on host descriptors: the loops carry on after partial
 * transfers and interrupted calls, and the transfer and close functions return 0 or an errno
 * value.
 */
#include "posix/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "posix/retry.h"

namespace posix {

int open_in_place(const std::string& path, bool follow) {
  // Without O_CREAT or O_TRUNC a missing path fails and existing content is not cut; O_NOCTTY
  // keeps a terminal opened here from becoming the controlling one.
  return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

int duplicate_descriptor(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

int write_all(int fd, const unsigned char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = retry_after_signal(-1, ::write, fd, bytes + done, size - done);
    // A write that returns 0 sets no errno and would repeat without progress, so EIO is reported
    // for it.
    if (put <= 0) return put < 0 ? errno : EIO;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

int write_text(int fd, std::string_view text) {
  return write_all(fd, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

int close_written(int fd) { return ::close(fd) != 0 && errno != EINTR ? errno : 0; }

int read_through(const std::string& path,
                 const std::function<void(const unsigned char*, std::size_t)>& take) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  std::vector<unsigned char> chunk(64 << 10);
  int error = 0;
  for (;;) {
    const ssize_t got = retry_after_signal(-1, ::read, fd, chunk.data(), chunk.size());
    // Saved at once, since the close below may change errno. Pieces already handed to `take` are
    // not taken back.
    if (got < 0) error = errno;
    if (got <= 0) break;
    take(chunk.data(), static_cast<std::size_t>(got));
  }
  if (!standard_input) ::close(fd);
  return error;
}

bool small_readable_file(const char* path, off_t largest) {
  if (path == nullptr || *path == '\0') return false;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // Asked of the open descriptor, not the path, so the answer is about the very file that was
  // opened.
  const bool usable =
      ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= largest;
  ::close(fd);
  return usable;
}

}  // namespace posix
