#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/directory_view.h"
#include "platform/drive/dos_path.h"
#include "platform/entries/find_data_area.h"
#include "platform/entries/found_entry.h"
#include "platform/tree/host_tree.h"

// Directory search on drive C:: Find First snapshots the names that match from the directory's
// view, and each entry's host status is taken only when it is handed out.
namespace platform {

class Drive;

// One step of a directory search: the entry handed out and where the search goes on, or the DOS
// error that ended it.
struct FindStep {
  std::uint16_t error = 0;
  FoundEntry entry;
  FindPosition position;
};

// The searches a drive has going: the latest snapshots, each walked by Find Next until it has
// handed out its last entry; the oldest is dropped when a new one would be one too many.
class DirectorySearch {
 public:
  // Searches `drive`, which must outlive this object.
  explicit DirectorySearch(Drive& drive) : drive_(drive) {}

  // Ends every search: a Find Next afterwards finds nothing.
  void forget() { snapshots_.clear(); }

  // As Drive::find_first, Drive::find_next and Drive::count_left.
  FindStep find_first(std::string_view search, std::uint8_t mask);
  FindStep find_next(FindPosition position);
  std::uint32_t count_left(FindPosition position);

 private:
  static constexpr std::size_t max_snapshots = 16;

  // The entries a Find First matched, walked by Find Next: indexes into the contents it read,
  // one of the two dot entries, or the one entry a name without wildcards named.
  struct Snapshot {
    static constexpr std::int32_t dot = -1;
    static constexpr std::int32_t dot_dot = -2;
    static constexpr std::int32_t named_entry = -3;
    std::uint32_t id = 0;
    HostLocation location;
    std::shared_ptr<const DirectoryContents> contents;
    const DirectoryEntry* named = nullptr;  // an entry of contents
    std::vector<std::int32_t> items;
    std::uint8_t mask = 0;
    std::optional<FileIdentity> port_file;
    std::string port_path;  // the host path of the port's own file when port_file is set
  };

  // The first item from `from` on that the host still has as a regular file or directory, that
  // is not the printer port's file, and that the mask admits as the host has it now.
  FindStep hand_out(Snapshot& snapshot, std::uint32_t from);
  // The entry an item from 0 on, or named_entry, stands for.
  static const DirectoryEntry& entry_of(const Snapshot& snapshot, std::int32_t item);

  Drive& drive_;
  std::deque<Snapshot> snapshots_;
  std::uint32_t next_snapshot_id_ = 1;
};

}  // namespace platform
