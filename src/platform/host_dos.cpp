/*
 * Answers interrupt 21h by the function number in AH, with results in the registers. Find First
 * takes its search path from the data segment, writes the first match to the transfer area and, if
 * there are more, keeps the list as a snapshot. Find Next reads the snapshot's id and the next
 * index back from the transfer area, so the program must keep that block intact between calls, and
 * can interleave searches by switching areas. The transfer address, snapshots and id counter live
 * in a single HostDos shared by every caller of host_interrupts().
 */
#include <deque>

#include "platform/current_directory.h"
#include "platform/data_segment.h"
#include "platform/disk_free.h"
#include "platform/dos_find.h"
#include "platform/interrupts.h"

namespace platform {
namespace {

constexpr std::uint8_t dos_interrupt = 0x21;
constexpr std::uint8_t current_drive = 2;  // C:
// With the closing NUL this fills the 64-byte buffer a DOS caller provides.
constexpr std::size_t max_current_directory = 63;
// A search abandoned before its last match never erases its snapshot, hence a cap: the 17th pushes
// out the oldest, whose Find Next then reports no more files.
constexpr std::size_t max_snapshots = 16;

bool is_drive_c(std::uint16_t dx) {
  // DL counts drives from 1, current_drive from 0, so C: is 3 here; the high byte of DX is
  // ignored.
  const unsigned drive = dx & 0xFF;  // 0 is the default drive
  return drive == 0 || drive == current_drive + 1;
}

void succeed(Registers& r) { r.flags &= static_cast<std::uint16_t>(~carry_flag); }

void fail(Registers& r, std::uint16_t code) {
  r.ax = code;
  r.flags |= carry_flag;
}

// Interrupt 21h over the host: drive C:, the data segment and its transfer area, directory
// search from snapshots, current directory and disk space.
class HostDos final : public Interrupts {
 public:
  void interrupt(std::uint8_t number, Registers& r) override {
    if (number != dos_interrupt) return;
    switch (r.ax >> 8) {
      case 0x19: get_current_drive(r); break;
      case 0x1A: dta_ = {r.ds, r.dx}; succeed(r); break;
      case 0x2F: r.es = dta_.segment; r.bx = dta_.offset; succeed(r); break;
      case 0x36: get_disk_free_space(r); break;
      case 0x47: get_current_directory(r); break;
      case 0x4E: find_first(r); break;
      case 0x4F: find_next(r); break;
      default: fail(r, dos_error::invalid_function); break;
    }
  }

 private:
  struct Snapshot {
    std::uint32_t id = 0;
    std::vector<FoundEntry> entries;
  };

  void get_current_drive(Registers& r) {
    // Only AL changes: AX 1900h becomes 1902h.
    r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | current_drive);
    succeed(r);
  }

  void get_disk_free_space(Registers& r) {
    const std::optional<DiskFigures> figures =
        is_drive_c(r.dx) ? host_disk_figures(current_host_directory()) : std::nullopt;
    succeed(r);
    if (!figures) {
      // This call signals a bad drive by FFFFh in AX, with carry left clear.
      r.ax = 0xFFFF;
      return;
    }
    r.ax = figures->sectors_per_cluster;
    r.bx = figures->free_clusters;
    r.cx = figures->bytes_per_sector;
    r.dx = figures->total_clusters;
  }

  // Writes nothing when the path cannot be given in full.
  void get_current_directory(Registers& r) {
    if (!is_drive_c(r.dx)) return fail(r, dos_error::invalid_drive);
    if (r.ds != DataSegment::segment) return fail(r, dos_error::invalid_memory_address);
    const std::optional<std::string> path = current_dos_directory();
    if (!path || path->size() > max_current_directory) return fail(r, dos_error::path_not_found);
    data_segment().write(r.si, *path + '\0');
    succeed(r);
  }

  void find_first(Registers& r) {
    if (r.ds != DataSegment::segment || dta_.segment != DataSegment::segment) {
      return fail(r, dos_error::invalid_memory_address);
    }
    const std::optional<std::string> search = data_segment().read_until_nul(r.dx);
    if (!search) return fail(r, dos_error::path_not_found);
    FindOutcome outcome = find_matches(*search, static_cast<std::uint8_t>(r.cx & 0xFF));
    if (outcome.error != 0) return fail(r, outcome.error);
    // Relies on at least one entry when error is 0. It is a copy because the list may be moved
    // into a snapshot below.
    const FoundEntry first = outcome.entries.front();
    std::uint32_t id = 0;  // a single match needs no snapshot: Find Next then has no more
    if (outcome.entries.size() > 1) {
      id = next_id_++;
      // Id 0 means "no snapshot", so the counter skips it when it wraps.
      if (next_id_ == 0) next_id_ = 1;
      if (snapshots_.size() == max_snapshots) snapshots_.pop_front();
      snapshots_.push_back({id, std::move(outcome.entries)});
    }
    // Index 1 comes next, as entry 0 is handed out here.
    data_segment().write(dta_.offset, find_data(first, {id, 1}));
    succeed(r);
  }

  void find_next(Registers& r) {
    if (dta_.segment != DataSegment::segment) return fail(r, dos_error::invalid_memory_address);
    const FindPosition position = find_position(data_segment().read(dta_.offset, find_data_size));
    auto snapshot = snapshots_.begin();
    while (snapshot != snapshots_.end() && snapshot->id != position.snapshot) ++snapshot;
    // The position comes from the program's memory, so both parts are checked before use; the
    // end() test must come before snapshot is dereferenced.
    if (position.snapshot == 0 || snapshot == snapshots_.end() ||
        position.next >= snapshot->entries.size()) {
      return fail(r, dos_error::no_more_files);
    }
    data_segment().write(dta_.offset,
                         find_data(snapshot->entries[position.next], {position.snapshot, position.next + 1}));
    // The last entry has gone out: of three matches, the snapshot goes when index 2 is served.
    // Erasing must follow the write, which reads the entry from it.
    if (position.next + 1 == snapshot->entries.size()) snapshots_.erase(snapshot);
    succeed(r);
  }

  FarAddress dta_ = default_dta;
  std::deque<Snapshot> snapshots_;
  std::uint32_t next_id_ = 1;
};

}  // namespace

Interrupts& host_interrupts() {
  static HostDos host;
  return host;
}

}  // namespace platform
