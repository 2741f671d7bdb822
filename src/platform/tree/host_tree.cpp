#include "platform/tree/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "posix/retry.h"
#include "posix/work_name.h"

namespace platform {
namespace {

HostKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return HostKind::regular;
  if (S_ISDIR(mode)) return HostKind::directory;
  return HostKind::other;
}

HostStatus status_of(const struct stat& info) {
  HostStatus status;
  status.kind = kind_of(info.st_mode);
  status.owner_writable = (info.st_mode & S_IWUSR) != 0;
  status.modified = info.st_mtim.tv_sec;
  status.modified_nanoseconds = info.st_mtim.tv_nsec;
  status.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  status.identity = {info.st_dev, info.st_ino};
  return status;
}

// The kind of a listed entry: from the listing itself where it says, else (a link, or a file
// system that does not say) from the status of what the name leads to.
HostKind listed_kind(int dir, const dirent64& entry) {
  if (entry.d_type == DT_REG) return HostKind::regular;
  if (entry.d_type == DT_DIR) return HostKind::directory;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return HostKind::other;
  struct stat info {};
  if (fstatat(dir, entry.d_name, &info, 0) != 0) return HostKind::other;
  return kind_of(info.st_mode);
}

// The size of the block a directory is read in: a directory of 10,000 entries in a few calls.
constexpr std::size_t listing_block = 1 << 16;

class RealHostTree final : public HostTree {
 public:
  std::optional<HostListing> read_directory(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The status before the listing, so that the work names it finds are noted for the directory
    // as it stood then: the sweep before a job in this directory then need not list it again.
    struct stat before {};
    const bool stamped = ::fstat(fd, &before) == 0;
    HostListing entries;
    if (stamped) entries.set_directory_status(status_of(before));
    if (stamped && before.st_size > 0) {
      // On most file systems a directory's size is about the bytes its records take: room for
      // the listing at once, up to 1 MiB of names, guessing an entry for every 24 bytes.
      const std::size_t bytes = std::min<std::size_t>(before.st_size, std::size_t{1} << 20);
      entries.reserve(bytes / 24, bytes);
    }
    std::vector<std::string> work_names;
    // The kernel's records are read straight from the block, without readdir's copy and lock.
    const auto block = std::make_unique_for_overwrite<char[]>(listing_block);
    for (;;) {
      const ssize_t got =
          posix::retry_after_signal(ssize_t{-1}, ::getdents64, fd, block.get(), listing_block);
      if (got <= 0) break;  // the end, or a directory that cannot be read further
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
        at += entry->d_reclen;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name.front() == '.' && posix::is_work_name(name)) work_names.emplace_back(name);
        entries.add(name, listed_kind(fd, *entry));
      }
    }
    ::close(fd);
    if (stamped) posix::note_listed_work_names(before, std::move(work_names));
    return entries;
  }

  std::optional<HostStatus> status(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return status_of(info);
  }

  bool is_link(const std::string& path) override {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }

  std::string working_directory() override {
    std::string buffer(PATH_MAX, '\0');
    if (!getcwd(buffer.data(), buffer.size())) return {};
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
  }

  HostOpening open_for_reading(const std::string& path) override {
    HostOpening opening;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      opening.failure = failure_of_host_error(errno);
      return opening;
    }
    // Setting the status flags to none clears O_NONBLOCK alone: the open set no other flag that
    // F_SETFL changes.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
      opening.failure = failure_of_host_error(errno);
      ::close(fd);
      return opening;
    }
    opening.fd = fd;
    opening.status = status_of(info);
    return opening;
  }
};

}  // namespace

HostTree& real_host_tree() {
  static RealHostTree tree;
  return tree;
}

}  // namespace platform
