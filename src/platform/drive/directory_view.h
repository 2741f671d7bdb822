#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/entries/dos_names.h"
#include "platform/tree/host_tree.h"

// The DOS view of one host directory: its regular files and subdirectories (links followed) with
// their DOS names, which stay with their files for the life of the program.
namespace platform {

struct DirectoryEntry {
  std::string host_name;
  std::string dos_name;
  bool is_directory = false;
};

// The shown entries of one read of a directory. A read never changes once made, so a search can
// keep walking the read it started on while the directory is read again.
class DirectoryContents {
 public:
  // `names` is the book the DOS names of `entries` came from.
  DirectoryContents(std::vector<DirectoryEntry> entries, std::shared_ptr<const DosNameBook> names);

  // Shown entries in byte order of their host names.
  const std::vector<DirectoryEntry>& entries() const { return entries_; }

  // The entry a path component names: its DOS name case-insensitively ("MAKEFILE." names the
  // DOS name MAKEFILE), else a host name equal to it case-insensitively (an exact one first,
  // else the first in byte order).
  const DirectoryEntry* find(std::string_view component) const;

  // The entry whose host name is exactly `name`.
  const DirectoryEntry* find_exact_host_name(std::string_view name) const;

 private:
  std::vector<DirectoryEntry> entries_;
  std::shared_ptr<const DosNameBook> names_;
};

// When a directory last changed, as the host tells it: the host moves a directory's
// modification time on whenever an entry is made, removed or renamed in it.
struct DirectoryStamp {
  FileIdentity identity;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  bool operator==(const DirectoryStamp&) const = default;
};

// The stamp of a directory whose status is `status`; nothing for anything but a directory.
std::optional<DirectoryStamp> stamp_of(const std::optional<HostStatus>& status);

// A directory's latest read and the names it has given on every read.
class DirectoryView {
 public:
  // Takes a fresh read of the directory, made when it had `stamp` (taken just before the read):
  // shows its regular files and directories under their lasting DOS names.
  void update(std::vector<HostEntry> host_entries, std::optional<DirectoryStamp> stamp);

  // The latest read; null before the first.
  const std::shared_ptr<const DirectoryContents>& contents() const { return contents_; }
  // The directory's stamp when the latest read was made; nothing when the host gave none.
  const std::optional<DirectoryStamp>& stamp() const { return stamp_; }

 private:
  std::shared_ptr<DosNameBook> names_ = std::make_shared<DosNameBook>();
  std::shared_ptr<const DirectoryContents> contents_;
  std::optional<DirectoryStamp> stamp_;
};

}  // namespace platform
