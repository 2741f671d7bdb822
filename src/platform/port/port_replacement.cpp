#include "platform/port/port_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/files/descriptors.h"
#include "platform/process/ending_signals.h"

namespace platform {
namespace {

// What every work name ends with, after the part of the target's name: the marker, then the
// process, a clock reading in hex and the attempt, so that no two jobs pick the same name.
constexpr std::string_view work_marker = ".prnbar~";
constexpr unsigned work_attempts = 100;

class HostRename final : public JobRename {
 public:
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
};

JobRename& host_rename() {
  static HostRename host;
  return host;
}

Replaceable<JobRename> rename_in_force(host_rename);

JobRename& job_rename() { return rename_in_force.current(); }

// The directory part of `path` with its slash ("" for a name in the current directory).
std::string directory_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The longest name that the directory of `target` takes.
std::size_t longest_name(const std::string& target) {
  const std::string directory = directory_part(target);
  const long longest = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// Whether `text` is one or more characters of `digits`.
bool all_of_digits(std::string_view text, std::string_view digits) {
  return !text.empty() && text.find_first_not_of(digits) == std::string_view::npos;
}

// Gives the unnamed file `fd` the name `work`; the host error, or 0.
int link_unnamed(int fd, const std::string& work) {
  char own_path[64];
  std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, own_path, AT_FDCWD, work.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // No /proc: the descriptor itself, where the host lets this process link by descriptor.
  return ::linkat(fd, "", AT_FDCWD, work.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Renames the new file over the target when the job is delivered; removes it otherwise. A new
// file without a name (the host's unnamed files) gets its work name only at the delivery, just
// before the rename, so no run ever sees a job in the making.
class ReplacingEnding final : public PortEnding {
 public:
  // `work`: the new file's name; empty for an unnamed file.
  ReplacingEnding(std::string work, std::string target) : work_(std::move(work)), target_(std::move(target)) {
    if (!work_.empty()) cleanup_.remove_file(work_);
  }
  ~ReplacingEnding() override { remove_work(); }

  // A failure leaves the new file to the destructor, which removes it.
  FileFailure deliver(int fd) override {
    if (work_.empty()) {
      if (const FileFailure named = name_unnamed(fd); named != FileFailure::none) {
        ::close(fd);
        return named;
      }
    }
    const FileFailure failure = close_descriptor(fd);
    if (failure != FileFailure::none) return failure;
    HeldSignals held;  // renamed and handed over as one step
    if (job_rename().rename(work_.c_str(), target_.c_str()) != 0) return failure_of_host_error(errno);
    job_handed_over();
    work_.clear();
    cleanup_.clear();
    return FileFailure::none;
  }

  FileFailure abandon(int fd, FileFailure) override {
    ::close(fd);
    remove_work();
    return FileFailure::none;
  }

 private:
  // Links the unnamed file `fd` under a work name beside the target.
  FileFailure name_unnamed(int fd) {
    HeldSignals held;  // named and marked for removal as one step
    for (unsigned attempt = 0; attempt < work_attempts; ++attempt) {
      std::string work = work_name(target_, attempt);
      const int error = link_unnamed(fd, work);
      if (error == EEXIST) continue;
      if (error != 0) return failure_of_create(error);
      work_ = std::move(work);
      cleanup_.remove_file(work_);
      return FileFailure::none;
    }
    return FileFailure::no_room;
  }

  // Removes the new file unless it took the target's place.
  void remove_work() {
    HeldSignals held;
    if (!work_.empty()) ::unlink(work_.c_str());
    cleanup_.clear();
    work_.clear();
  }

  std::string work_;
  std::string target_;
  SignalCleanup cleanup_;
};

// A new file without a name in the directory of `target`; -1 with errno set when the host
// refused it, EOPNOTSUPP where its file system has no unnamed files.
int open_unnamed(const std::string& target) {
  const std::string directory = directory_part(target);
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;  // a host without them
  return fd;
}

}  // namespace

JobRename* install_job_rename(JobRename* rename) { return rename_in_force.install(rename); }

std::string work_name(const std::string& target, unsigned attempt) {
  const std::size_t slash = target.rfind('/');
  std::string_view name = slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1);
  const auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%ld.%llx.%u", static_cast<long>(::getpid()), clock, attempt);
  const std::string unique = std::string(work_marker) + numbers;
  // As much of the target's name as the directory's longest name leaves room for.
  const std::size_t room = longest_name(target) - 1 - unique.size();
  name = name.substr(0, std::min(name.size(), room));
  return directory_part(target) + "." + std::string(name) + unique;
}

bool is_work_name(std::string_view host_name) {
  if (!host_name.starts_with('.')) return false;
  const std::size_t marker = host_name.rfind(work_marker);
  if (marker == std::string_view::npos || marker == 0) return false;
  std::string_view rest = host_name.substr(marker + work_marker.size());
  for (const std::string_view digits : {"0123456789", "0123456789abcdef"}) {
    const std::size_t point = rest.find('.');
    if (point == std::string_view::npos || !all_of_digits(rest.substr(0, point), digits)) return false;
    rest.remove_prefix(point + 1);
  }
  return all_of_digits(rest, "0123456789");
}

FileFailure failure_of_create(int host_error) {
  if (host_error == ENOENT) return FileFailure::path_not_found;
  if (host_error == ENOSPC || host_error == EDQUOT) return FileFailure::no_room;
  return failure_of_host_error(host_error);
}

std::optional<mode_t> kept_permissions(const struct stat& replaced) {
  if (replaced.st_uid != ::geteuid()) return std::nullopt;
  return replaced.st_mode & 07777;
}

Replacement open_replacement(const std::string& target, std::optional<mode_t> mode) {
  if (const int fd = open_unnamed(target); fd >= 0 || errno != EOPNOTSUPP) {
    if (fd < 0) return {-1, nullptr, failure_of_create(errno)};
    if (mode) ::fchmod(fd, *mode);
    return {fd, std::make_unique<ReplacingEnding>(std::string(), target), FileFailure::none};
  }
  HeldSignals held;  // created and marked for removal as one step
  for (unsigned attempt = 0; attempt < work_attempts; ++attempt) {
    const std::string work = work_name(target, attempt);
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {-1, nullptr, failure_of_create(errno)};
    if (mode) ::fchmod(fd, *mode);
    return {fd, std::make_unique<ReplacingEnding>(work, target), FileFailure::none};
  }
  return {-1, nullptr, FileFailure::no_room};
}

}  // namespace platform
