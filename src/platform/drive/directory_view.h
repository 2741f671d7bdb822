#pragma once

#include <cstdint>
#include <deque>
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
// keep walking the read it started on while the directory is read again. Its entries are sorted
// and named only when something needs them all (a wildcard, a DOS name the directory's book does
// not know yet): a host name spelled exactly is found, and most often named, without that, so
// that a few names in a large directory cost what they would in a small one.
class DirectoryContents {
 public:
  // The shown entries of a read, in the order the host listed them; `names` is the book of the
  // directory, which names them.
  DirectoryContents(HostListing shown, std::shared_ptr<DosNameBook> names);

  // Shown entries in byte order of their host names, each under its DOS name.
  const std::vector<DirectoryEntry>& entries() const;

  // The entry a path component names: its DOS name case-insensitively ("MAKEFILE." names the
  // DOS name MAKEFILE), else a host name equal to it case-insensitively (an exact one first,
  // else the first in byte order).
  const DirectoryEntry* find(std::string_view component) const;

  // The entry whose host name is exactly `name`.
  const DirectoryEntry* find_exact_host_name(std::string_view name) const;

 private:
  static constexpr std::uint32_t empty_slot = 0xFFFFFFFF;

  void name_all() const;
  // The slot of by_name_ where a probe for a name of folded hash `hash` starts.
  std::size_t first_slot(std::uint64_t hash) const;
  // The part of a folded hash kept for each entry, which a probe compares before the names.
  static std::uint32_t tag_of(std::uint64_t hash);

  HostListing shown_;
  std::shared_ptr<DosNameBook> names_;
  // Each shown entry's index by its host name in any case, an open-addressed table at most half
  // full: the entries of a name's case twins lie on the probe that starts at its slot.
  std::vector<std::uint32_t> by_name_;
  std::vector<std::uint32_t> tags_;  // by index in shown_; case twins share theirs
  // Filled once all are named; until then, the entries named one by one, which stay in place.
  mutable std::vector<DirectoryEntry> entries_;
  mutable bool all_named_ = false;
  mutable std::deque<DirectoryEntry> named_alone_;
  mutable std::vector<const DirectoryEntry*> alone_;  // by index in shown_, once one is named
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
  void update(HostListing host_entries, std::optional<DirectoryStamp> stamp);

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
