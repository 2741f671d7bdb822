#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors/file_failure.h"

// The host's file tree as the drive sees it: directory listings, the status of a path and the
// working directory, behind one interface so that tests can put a tree held in memory in place
// of the real one. Paths are absolute host paths.
namespace platform {

enum class HostKind { regular, directory, other };

// A file's place on the host: two names with the same identity are one file.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct HostStatus {
  HostKind kind = HostKind::other;
  bool owner_writable = true;
  std::int64_t modified = 0;              // seconds since 1970
  std::int64_t modified_nanoseconds = 0;  // within that second
  std::uint64_t size = 0;
  FileIdentity identity;
};

// One name of a directory listing; links are followed, so a link is the kind of what it names.
struct HostEntry {
  std::string_view name;
  HostKind kind = HostKind::other;
};

// The entries of one directory listing, in the order they were added. Their names are kept
// together in one block of text: a listing of 10,000 entries makes a few allocations, not one a
// name, and frees them as few.
class HostListing {
 public:
  // Room for about `entries` entries whose names take `name_bytes` in all, so that a listing
  // whose size is known ahead does not grow by copies; a guess, never a limit.
  void reserve(std::size_t entries, std::size_t name_bytes) {
    entries_.reserve(entries);
    names_.reserve(name_bytes);
  }
  void add(std::string_view name, HostKind kind) {
    entries_.push_back({names_.size(), static_cast<std::uint32_t>(name.size()), kind});
    names_.append(name);
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entry `i`; its name lives as long as the listing.
  HostEntry operator[](std::size_t i) const {
    const Slot& slot = entries_[i];
    return {std::string_view(names_).substr(slot.offset, slot.size), slot.kind};
  }
  // The directory's own status as it stood just before its entries were read; nothing when the
  // host gave none.
  const std::optional<HostStatus>& directory_status() const { return directory_status_; }
  void set_directory_status(const HostStatus& status) { directory_status_ = status; }
  // Drops the entries that `drop` is true for; the others keep their order.
  template <class Drop>
  void erase_if(Drop drop) {
    std::erase_if(entries_, [&](const Slot& slot) {
      return drop(HostEntry{std::string_view(names_).substr(slot.offset, slot.size), slot.kind});
    });
  }

 private:
  struct Slot {
    std::size_t offset = 0;
    std::uint32_t size = 0;
    HostKind kind = HostKind::other;
  };
  std::string names_;
  std::vector<Slot> entries_;
  std::optional<HostStatus> directory_status_;
};

// A file opened for reading: its descriptor and its status as the open found it.
struct HostOpening {
  int fd = -1;
  HostStatus status;
  FileFailure failure = FileFailure::none;
};

class HostTree {
 public:
  virtual ~HostTree() = default;

  // The names of a directory without "." and "..", in no particular order; links followed, an
  // entry whose kind cannot be taken (a dangling link) is `other`; with them the directory's own
  // status, taken before they were read. Nothing when it cannot be read.
  virtual std::optional<HostListing> read_directory(const std::string& path) = 0;
  // The status of what `path` names, links followed; nothing when there is none.
  virtual std::optional<HostStatus> status(const std::string& path) = 0;
  // True when `path` itself is a symbolic link: its last component is not followed.
  virtual bool is_link(const std::string& path) = 0;
  // The absolute path of the working directory; empty when the host cannot give it.
  virtual std::string working_directory() = 0;
  // Opens `path` for reading without waiting on it (a FIFO opens at once), blocking afterwards.
  virtual HostOpening open_for_reading(const std::string& path) = 0;
};

// The host's own file tree, read through the file system.
HostTree& real_host_tree();

// The host path of the entry `name` of `directory`.
inline std::string host_child_path(const std::string& directory, std::string_view name) {
  std::string path;
  path.reserve(directory.size() + 1 + name.size());
  path += directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform
