#include "platform/directory_view.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos_names.h"

namespace platform {
namespace {

constexpr std::size_t max_cached_views = 64;

// A directory changed shortly before it was read may change again without its modification time
// showing it, because time stamps are coarse; its view is then not trusted from the cache. File
// systems with nanosecond stamps taken from the kernel's tick need a short margin, others (FAT
// keeps two seconds, network file systems take the server's clock) a long one.
constexpr long long fine_margin_ns = 100'000'000;
constexpr long long coarse_margin_ns = 2'000'000'000;

long long trust_margin_ns(int dir_fd) {
  struct statfs info {};
  if (fstatfs(dir_fd, &info) != 0) return coarse_margin_ns;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x01021994:  // tmpfs
    case 0x58465342:  // XFS
    case 0x9123683E:  // Btrfs
    case 0xF2F52010:  // F2FS
    case 0x794C7630:  // overlayfs
      return fine_margin_ns;
    default:
      return coarse_margin_ns;
  }
}

long long nanoseconds(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

struct CachedView {
  std::shared_ptr<const DirectoryView> view;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  bool trusted = false;
};

std::unordered_map<std::string, CachedView>& view_cache() {
  static std::unordered_map<std::string, CachedView> cache;
  return cache;
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the entry `name` of the open directory `dir` is shown, and if so whether it is a
// directory. Links are followed; anything but a regular file or a directory is not shown.
bool shown_kind(int dir, const dirent& entry, bool& is_directory) {
  if (entry.d_type == DT_REG || entry.d_type == DT_DIR) {
    is_directory = entry.d_type == DT_DIR;
    return true;
  }
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info {};
  if (fstatat(dir, entry.d_name, &info, 0) != 0) return false;
  is_directory = S_ISDIR(info.st_mode);
  return is_directory || S_ISREG(info.st_mode);
}

// Reads the shown entries and gives them DOS names; null when the directory cannot be read.
std::shared_ptr<const DirectoryView> read_view(int dir_fd) {
  DIR* dir = fdopendir(dir_fd);
  if (!dir) {
    close(dir_fd);
    return nullptr;
  }
  std::vector<DirectoryEntry> entries;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_directory = false;
    if (shown_kind(dirfd(dir), *entry, is_directory)) {
      entries.push_back({std::string(name), {}, is_directory});
    }
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.host_name < b.host_name; });
  std::vector<std::string> host_names;
  host_names.reserve(entries.size());
  for (const DirectoryEntry& entry : entries) host_names.push_back(entry.host_name);
  const std::vector<std::string> dos_names = assign_dos_names(host_names);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].dos_name = dos_names[i];
  std::erase_if(entries, [](const DirectoryEntry& entry) { return entry.dos_name.empty(); });
  return std::make_shared<const DirectoryView>(std::move(entries));
}

}  // namespace

DirectoryView::DirectoryView(std::vector<DirectoryEntry> entries) : entries_(std::move(entries)) {
  by_dos_name_.reserve(entries_.size());
  by_upper_host_name_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    by_dos_name_.emplace(entries_[i].dos_name, i);
    by_upper_host_name_.emplace(upper_ascii(entries_[i].host_name), i);
  }
}

const DirectoryEntry* DirectoryView::find(std::string_view component) const {
  std::string_view dos_form = component;
  if (dos_form.size() > 1 && dos_form.back() == '.' && dos_form != "..") dos_form.remove_suffix(1);
  if (const auto it = by_dos_name_.find(upper_ascii(dos_form)); it != by_dos_name_.end()) {
    return &entries_[it->second];
  }
  if (const DirectoryEntry* exact = find_exact_host_name(component)) return exact;
  const auto it = by_upper_host_name_.find(upper_ascii(component));
  return it == by_upper_host_name_.end() ? nullptr : &entries_[it->second];
}

const DirectoryEntry* DirectoryView::find_exact_host_name(std::string_view name) const {
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), name,
      [](const DirectoryEntry& entry, std::string_view key) { return entry.host_name < key; });
  return it != entries_.end() && it->host_name == name ? &*it : nullptr;
}

std::shared_ptr<const DirectoryView> directory_view(const std::string& host_directory,
                                                    ViewFreshness freshness) {
  const int dir_fd = open(host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return nullptr;
  struct stat info {};
  if (fstat(dir_fd, &info) != 0) {
    close(dir_fd);
    return nullptr;
  }
  auto& cache = view_cache();
  if (freshness == ViewFreshness::cached) {
    const auto it = cache.find(host_directory);
    if (it != cache.end() && it->second.trusted && it->second.device == info.st_dev &&
        it->second.inode == info.st_ino && same_time(it->second.modified, info.st_mtim)) {
      close(dir_fd);
      return it->second.view;
    }
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const bool trusted = nanoseconds(info.st_mtim) + trust_margin_ns(dir_fd) < nanoseconds(now);
  std::shared_ptr<const DirectoryView> view = read_view(dir_fd);
  if (!view) return nullptr;
  if (cache.size() >= max_cached_views && !cache.contains(host_directory)) cache.clear();
  cache[host_directory] = {view, info.st_dev, info.st_ino, info.st_mtim, trusted};
  return view;
}

std::string host_child_path(const std::string& host_directory, std::string_view name) {
  std::string path = host_directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform
