#include "platform/port/port_replacement.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/process/ending_signals.h"
#include "posix/host_path.h"
#include "posix/whole_file.h"

namespace platform {
namespace {

// What every work name ends with, after the part of the target's name: the marker, then the
// process, a clock reading in hex and the attempt, so that no two jobs pick the same name.
constexpr std::string_view work_marker = ".prnbar~";

class HostRename final : public JobRename {
 public:
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
};

// The longest name that the directory of `target` takes.
std::size_t longest_name(const std::string& target) {
  const long longest = ::pathconf(posix::directory_of(target).c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

// Whether `text` is one or more characters of `digits`.
bool all_of_digits(std::string_view text, std::string_view digits) {
  return !text.empty() && text.find_first_not_of(digits) == std::string_view::npos;
}

// Renames the new file over the target when the job is delivered; removes it otherwise. A new
// file without a name (the host's unnamed files) gets its work name only at the delivery, just
// before the rename, so no run ever sees a job in the making. Its work names are the job's, and
// an ending signal meanwhile removes the one it has.
class ReplacingEnding final : public PortEnding, private posix::WorkFileRules {
 public:
  ReplacingEnding(const std::string& target, std::optional<mode_t> mode, JobRename& rename)
      : target_(target), rename_(rename), file_(target_, *this, mode) {}

  int fd() const { return file_.fd(); }
  int open_error() const { return file_.open_error(); }

  // A failure leaves the new file to the destructor, which removes it.
  FileFailure deliver(int) override {
    const posix::WholeFile::Failure failure = file_.put_in_place();
    switch (failure.step) {
      case posix::WholeFile::Step::none:
        cleanup_.clear();  // in place, and the close has ended
        return FileFailure::none;
      case posix::WholeFile::Step::naming: return failure_of_create_or_room(failure.error);
      case posix::WholeFile::Step::closing:
      case posix::WholeFile::Step::renaming: break;
    }
    return failure_of_host_error(failure.error);
  }

  FileFailure abandon(int, FileFailure) override {
    file_.abandon();
    return FileFailure::none;
  }

  // EEXIST: every work name that was tried is taken.
  static FileFailure failure_of_create_or_room(int error) {
    return error == EEXIST ? FileFailure::no_room : failure_of_create(error);
  }

 private:
  std::string work_path(unsigned attempt) override { return work_name(target_, attempt); }
  void hold() override { held_.emplace(); }
  void release() override { held_.reset(); }
  void mark(const std::string& path) override { cleanup_.remove_file(path); }
  void unmark() override { cleanup_.clear(); }
  void placed() override { cleanup_.handed_over(); }
  int rename(const char* from, const char* to) override { return rename_.rename(from, to); }

  std::string target_;
  JobRename& rename_;
  SignalCleanup cleanup_;
  std::optional<HeldSignals> held_;
  posix::WholeFile file_;  // last: it is abandoned while the mark is still there to clear
};

}  // namespace

JobRename& host_rename() {
  static HostRename host;
  return host;
}

std::string work_name(const std::string& target, unsigned attempt) {
  std::string_view name = posix::name_part(target);
  const auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%ld.%llx.%u", static_cast<long>(::getpid()), clock, attempt);
  const std::string unique = std::string(work_marker) + numbers;
  // As much of the target's name as the directory's longest name leaves room for.
  const std::size_t room = longest_name(target) - 1 - unique.size();
  name = name.substr(0, std::min(name.size(), room));
  return std::string(posix::directory_part(target)) + "." + std::string(name) + unique;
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

Replacement open_replacement(const std::string& target, std::optional<mode_t> mode, JobRename& rename) {
  auto ending = std::make_unique<ReplacingEnding>(target, mode, rename);
  if (ending->fd() < 0) return {-1, nullptr, ReplacingEnding::failure_of_create_or_room(ending->open_error())};
  const int fd = ending->fd();
  return {fd, std::move(ending), FileFailure::none};
}

}  // namespace platform
