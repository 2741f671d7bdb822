#include "posix/work_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "posix/host_path.h"

namespace posix {
namespace {

constexpr std::string_view work_marker = ".prnbar~";
constexpr std::string_view decimal = "0123456789";
constexpr std::string_view hexadecimal = "0123456789abcdef";

// A tag of this host's name: FNV-1a over it, eight hex digits.
const std::string& host_tag() {
  static const std::string tag = [] {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    std::uint32_t hash = 2166136261u;
    for (const char* c = name; *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
    return std::string(text);
  }();
  return tag;
}

// The longest name that the directory of `target` takes.
std::size_t longest_name(const std::string& target) {
  const long longest = ::pathconf(directory_of(target).c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

bool all_of(std::string_view text, std::string_view digits) {
  return !text.empty() && text.find_first_not_of(digits) == std::string_view::npos;
}

struct WorkOwner {
  long pid = 0;
  std::string_view host;  // empty for an earlier version's name, which had no tag
};

// Who made the work file `host_name`; nothing when it is no work name.
std::optional<WorkOwner> owner_of(std::string_view host_name) {
  if (!host_name.starts_with('.')) return std::nullopt;
  const std::size_t marker = host_name.rfind(work_marker);
  if (marker == std::string_view::npos || marker == 0) return std::nullopt;
  // PID.CLOCK.ATTEMPT, then .HOST but for an earlier version's names.
  std::string_view fields[5];
  std::size_t count = 0;
  std::string_view rest = host_name.substr(marker + work_marker.size());
  for (; count < 5; ++count) {
    const std::size_t point = rest.find('.');
    fields[count] = rest.substr(0, point);
    if (point == std::string_view::npos) break;
    rest.remove_prefix(point + 1);
  }
  if (count != 2 && count != 3) return std::nullopt;
  if (!all_of(fields[0], decimal) || fields[0].size() > 9 || !all_of(fields[1], hexadecimal) ||
      !all_of(fields[2], decimal))
    return std::nullopt;
  WorkOwner owner;
  if (count == 3) {
    if (fields[3].size() != 8 || !all_of(fields[3], hexadecimal)) return std::nullopt;
    owner.host = fields[3];
  }
  std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), owner.pid);
  return owner;
}

// Whether the process `pid` is gone for sure: kill(2) finds no such process. One that exists
// under another user still counts as there.
bool process_is_gone(long pid) {
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A listing's work names with the directory's status from just before it.
struct NotedListing {
  struct stat before {};
  std::vector<std::string> work_names;
};

// The latest noted listing of each directory this process has listed, by device and inode.
class NotedListings {
 public:
  void note(const struct stat& before, std::vector<std::string> work_names) {
    const std::lock_guard<std::mutex> hold(mutex_);
    listings_[{before.st_dev, before.st_ino}] = {before, std::move(work_names)};
  }

  std::optional<std::vector<std::string>> find(const struct stat& now) {
    const std::lock_guard<std::mutex> hold(mutex_);
    const auto it = listings_.find({now.st_dev, now.st_ino});
    if (it == listings_.end()) return std::nullopt;
    const struct stat& before = it->second.before;
    // An entry made, removed or renamed moves both times; the change time cannot be set back.
    if (!same_time(before.st_mtim, now.st_mtim) || !same_time(before.st_ctim, now.st_ctim))
      return std::nullopt;
    return it->second.work_names;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<dev_t, ino_t>, NotedListing> listings_;
};

NotedListings& noted_listings() {
  static NotedListings listings;
  return listings;
}

// Removes the work file `name` of `directory_fd` when its run is gone and it is a regular file.
void remove_if_left_by_gone_run(int directory_fd, const char* name) {
  const std::optional<WorkOwner> owner = owner_of(name);
  if (!owner || (!owner->host.empty() && owner->host != host_tag())) return;
  if (!process_is_gone(owner->pid)) return;
  struct stat status {};
  if (::fstatat(directory_fd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
    return;
  ::unlinkat(directory_fd, name, 0);
}

}  // namespace

std::string work_path(const std::string& target, unsigned attempt) {
  std::string_view name = name_part(target);
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%ld.%llx.%u.%s", static_cast<long>(::getpid()), clock,
                attempt, host_tag().c_str());
  const std::string unique = std::string(work_marker) + numbers;
  // As much of the target's name as the directory's longest name leaves room for.
  const std::size_t longest = longest_name(target);
  const std::size_t room = longest > unique.size() + 1 ? longest - 1 - unique.size() : 0;
  name = name.substr(0, std::min(name.size(), room));
  return std::string(directory_part(target)) + "." + std::string(name) + unique;
}

bool is_work_name(std::string_view host_name) { return owner_of(host_name).has_value(); }

void remove_work_files_of_gone_runs(const std::string& directory) {
  const int directory_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd < 0) return;
  struct stat now {};
  if (::fstat(directory_fd, &now) == 0) {
    if (const std::optional<std::vector<std::string>> noted = noted_listings().find(now)) {
      for (const std::string& name : *noted) remove_if_left_by_gone_run(directory_fd, name.c_str());
      ::close(directory_fd);
      return;
    }
  }
  DIR* listing = ::fdopendir(directory_fd);
  if (!listing) {
    ::close(directory_fd);
    return;
  }
  while (const dirent* entry = ::readdir(listing))
    remove_if_left_by_gone_run(directory_fd, entry->d_name);
  ::closedir(listing);
}

void note_listed_work_names(const struct stat& before, std::vector<std::string> work_names) {
  noted_listings().note(before, std::move(work_names));
}

std::optional<std::vector<std::string>> listed_work_names(const struct stat& now) {
  return noted_listings().find(now);
}

}  // namespace posix
