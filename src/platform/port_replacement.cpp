#include "platform/port_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/descriptors.h"
#include "platform/ending_signals.h"

namespace platform {
namespace {

// Renames the new file over the target when the job is delivered; removes it otherwise.
class ReplacingEnding final : public PortEnding {
 public:
  ReplacingEnding(std::string work, std::string target) : work_(std::move(work)), target_(std::move(target)) {
    cleanup_.remove_file(work_);
  }
  ~ReplacingEnding() override { remove_work(); }

  // A failure leaves the new file to the destructor, which removes it.
  FileFailure deliver(int fd) override {
    const FileFailure failure = close_descriptor(fd);
    if (failure != FileFailure::none) return failure;
    HeldSignals held;
    if (::rename(work_.c_str(), target_.c_str()) != 0) return failure_of_host_error(errno);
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

// The directory part of `path` with its slash ("" for a name in the current directory).
std::string directory_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name for the new file that no other job picks: hidden, beside the target, unique per
// process and attempt.
std::string work_name(const std::string& target, unsigned attempt) {
  const std::size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char unique[64];
  std::snprintf(unique, sizeof unique, ".%ld.%llx.%u", static_cast<long>(::getpid()), clock, attempt);
  return directory_part(target) + "." + name + unique;
}

}  // namespace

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
  constexpr unsigned attempts = 100;
  HeldSignals held;  // created and marked for removal as one step
  for (unsigned attempt = 0; attempt < attempts; ++attempt) {
    const std::string work = work_name(target, attempt);
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {-1, nullptr, failure_of_create(errno)};
    if (mode) ::fchmod(fd, *mode & 07777);
    return {fd, std::make_unique<ReplacingEnding>(work, target), FileFailure::none};
  }
  return {-1, nullptr, FileFailure::no_room};
}

}  // namespace platform
