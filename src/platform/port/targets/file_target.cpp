#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/port/port_replacement.h"
#include "platform/port/targets/file_target.h"
#include "posix/host_path.h"

namespace platform {
namespace {

// The path that `path` names once the symbolic links of its last part are followed; nothing for
// a loop of links.
std::optional<std::string> followed_path(std::string path) {
  constexpr int most_links = 40;
  for (int depth = 0; depth < most_links; ++depth) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0) return path;
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : std::string(posix::directory_part(path)) + link;
  }
  return std::nullopt;
}

// A FIFO or device node that the user named, written as it is. Opened without blocking, so that a
// device or FIFO that nobody serves fails instead of hanging.
PortOpening open_device(const std::string& path, bool fifo, std::chrono::milliseconds stall_limit) {
  const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Read-write would make this process a reader of its own FIFO; write-only needs a real one.
  int fd = ::open(path.c_str(), (fifo ? O_WRONLY : O_RDWR) | common);
  if (fd < 0 && !fifo && (errno == EACCES || errno == EPERM)) {
    // A read-only try would give a port that takes no byte.
    fd = ::open(path.c_str(), O_WRONLY | common);
  }
  if (fd < 0) return {nullptr, failure_of_host_error(errno)};
  return {std::make_unique<CachedFile>(fd, CachedFile::Use::writing, nullptr, stall_limit),
          FileFailure::none};
}

// An ordinary file that the user named, in a directory that refuses a new file, though the file
// itself may be written: the job is written into it, as the only way left to reach it.
PortOpening open_in_place(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {nullptr, failure_of_host_error(errno)};
  return {std::make_unique<CachedFile>(fd, CachedFile::Use::writing), FileFailure::none};
}

}  // namespace

PortOpening open_port_file(const std::string& path, bool follow_links,
                           std::chrono::milliseconds stall_limit, JobRename& rename) {
  const std::optional<std::string> followed = follow_links ? followed_path(path) : path;
  if (!followed) return {nullptr, failure_of_host_error(ELOOP)};
  const std::string& target = *followed;
  struct stat status {};
  std::optional<mode_t> mode;
  bool regular = false;
  if (::lstat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {nullptr, FileFailure::access_denied};
    regular = S_ISREG(status.st_mode);
    if (regular) {
      mode = kept_permissions(status);
    } else if (follow_links && !S_ISLNK(status.st_mode)) {
      return open_device(target, S_ISFIFO(status.st_mode), stall_limit);
    }
    // The default port's file is always a new file: a link, FIFO, socket or device node that
    // stands in its place (perhaps another user's) is replaced, never opened.
  } else if (errno != ENOENT) {
    return {nullptr, failure_of_create(errno)};
  }
  Replacement replacement = open_replacement(target, mode, rename);
  if (replacement.fd < 0 && replacement.failure == FileFailure::access_denied && regular && follow_links) {
    return open_in_place(target);
  }
  if (replacement.fd < 0) return {nullptr, replacement.failure};
  return {std::make_unique<CachedFile>(replacement.fd, CachedFile::Use::writing, std::move(replacement.ending)),
          FileFailure::none};
}

}  // namespace platform
