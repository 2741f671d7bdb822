#include "platform/port/targets/file_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/port/named_target.h"
#include "platform/port/whole_file_job.h"

namespace platform {
namespace {

// An ordinary file that the user named, in a directory that refuses a new file, though the file
// itself may be written: the job is written into it, as the only way left to reach it.
PortOpening open_in_place(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {nullptr, failure_of_host_error(errno)};
  return {std::make_unique<OpenFile>(fd, OpenFile::Use::writing), FileFailure::none};
}

PortOpening replacing(const std::string& path, std::optional<mode_t> mode,
                      posix::WholeFile::Rename& rename) {
  WholeFileJob job = open_whole_file_job(path, mode, rename);
  if (job.fd < 0) return {nullptr, job.failure};
  return {std::make_unique<OpenFile>(job.fd, OpenFile::Use::writing, std::move(job.ending)),
          FileFailure::none};
}

// The default port's file is always a new file: a link, FIFO, socket or device node that stands
// in its place (perhaps another user's) is replaced, never followed or opened.
PortOpening open_default_port(const std::string& path, posix::WholeFile::Rename& rename) {
  struct stat status {};
  std::optional<mode_t> mode;
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {nullptr, FileFailure::access_denied};
    if (S_ISREG(status.st_mode)) mode = kept_permissions(status);
  } else if (errno != ENOENT) {
    return {nullptr, failure_of_create(errno)};
  }
  return replacing(path, mode, rename);
}

}  // namespace

PortOpening open_port_file(const std::string& path, bool follow_links,
                           std::chrono::milliseconds stall_limit,
                           posix::WholeFile::Rename& rename) {
  if (!follow_links) return open_default_port(path, rename);
  const NamedTarget named = open_named_target(path);
  if (named.failure != FileFailure::none) return {nullptr, named.failure};
  if (named.device) {
    return {std::make_unique<OpenFile>(named.fd, OpenFile::Use::writing,
                                       OpenFile::Known{.character_device = true}, stall_limit),
            FileFailure::none};
  }
  if (named.fd >= 0) {
    return {std::make_unique<OpenFile>(named.fd, OpenFile::Use::writing, nullptr, stall_limit),
            FileFailure::none};
  }
  PortOpening opening = replacing(named.file, named.mode, rename);
  if (!opening.file && opening.failure == FileFailure::access_denied && named.file_exists)
    return open_in_place(named.file);
  return opening;
}

}  // namespace platform
