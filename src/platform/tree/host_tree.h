#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_failure.h"

// The host's file tree as the drive sees it: directory listings, the status of a path and the
// working directory, behind one interface so that tests can put a tree held in memory in place
// of the real one. Paths are absolute host paths.
namespace platform {

enum class HostKind { regular, directory, other };

// One name of a directory listing; links are followed, so a link is the kind of what it names.
struct HostEntry {
  std::string name;
  HostKind kind = HostKind::other;
};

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
  // entry whose kind cannot be taken (a dangling link) is `other`. Nothing when it cannot be read.
  virtual std::optional<std::vector<HostEntry>> read_directory(const std::string& path) = 0;
  // The status of what `path` names, links followed; nothing when there is none.
  virtual std::optional<HostStatus> status(const std::string& path) = 0;
  // True when `path` itself is a symbolic link: its last component is not followed.
  virtual bool is_link(const std::string& path) = 0;
  // The absolute path of the working directory; empty when the host cannot give it.
  virtual std::string working_directory() = 0;
  // Opens `path` for reading without waiting on it (a FIFO opens at once), blocking afterwards.
  virtual HostOpening open_for_reading(const std::string& path) = 0;
};

// The host path of the entry `name` of `directory`.
inline std::string host_child_path(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform
