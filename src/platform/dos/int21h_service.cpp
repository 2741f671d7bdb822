/*
 * Answers interrupt 21h by the function number in AH. Arguments come in the registers, while paths
 * and find data pass through the data segment; the outcome goes back in the carry flag, with an
 * error code in AX on failure. A search keeps its place in the transfer area: find_first stores it
 * there, and find_next and count_left read it back, so the program must leave that area in force
 * and intact between these calls.
 */
#include "platform/dos/int21h_service.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "platform/dos/data_segment.h"
#include "platform/drive/drive.h"

namespace platform {
namespace {

constexpr std::uint8_t dos_interrupt = 0x21;
constexpr std::uint8_t current_drive = 2;  // C:
constexpr std::size_t max_current_directory = 63;

bool is_drive_c(std::uint16_t dx) {
  const unsigned drive = dx & 0xFF;  // 0 is the default drive
  // Drives count from 1 here, so C: is 3, while current_drive counts from 0.
  return drive == 0 || drive == current_drive + 1;
}

void succeed(Registers& r) { r.flags &= static_cast<std::uint16_t>(~carry_flag); }

void fail(Registers& r, std::uint16_t code) {
  r.ax = code;
  r.flags |= carry_flag;
}

std::uint16_t cluster_count(std::uint64_t bytes, std::uint64_t cluster_size) {
  // The cap comes before the cast, which would turn 65536 clusters into 0.
  return static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes / cluster_size, 0xFFFF));
}

}  // namespace

DiskFigures disk_figures(std::uint64_t total_bytes, std::uint64_t free_bytes) {
  DiskFigures figures;
  // 64 * 512 gives 32768 bytes, so 1 GiB makes 32768 clusters and 2 GiB or more reads as 65535.
  const std::uint64_t cluster_size =
      std::uint64_t{figures.sectors_per_cluster} * figures.bytes_per_sector;
  figures.total_clusters = cluster_count(total_bytes, cluster_size);
  figures.free_clusters = cluster_count(free_bytes, cluster_size);
  return figures;
}

std::optional<DiskFigures> host_disk_figures(const std::string& host_directory) {
  struct statvfs info {};
  if (host_directory.empty() || statvfs(host_directory.c_str(), &info) != 0) return std::nullopt;
  // statvfs counts blocks in units of f_frsize; f_bsize serves where that is 0.
  const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  return disk_figures(std::uint64_t{info.f_blocks} * unit, std::uint64_t{info.f_bavail} * unit);
}

void Int21hService::interrupt(std::uint8_t number, Registers& r) {
  if (number != dos_interrupt) return;
  switch (r.ax >> 8) {
    case 0x19: get_current_drive(r); break;
    case 0x1A:
      dta_ = {r.ds, r.dx};
      succeed(r);
      break;
    case 0x2F:
      r.es = dta_.segment;
      r.bx = dta_.offset;
      succeed(r);
      break;
    case 0x36: get_disk_free_space(r); break;
    case 0x47: get_current_directory(r); break;
    case 0x4E: find_first(r); break;
    case 0x4F: (r.ax & 0xFF) == count_left_subfunction ? count_left(r) : find_next(r); break;
    default: fail(r, dos_error::invalid_function); break;
  }
}

void Int21hService::get_current_drive(Registers& r) {
  r.ax = static_cast<std::uint16_t>((r.ax & 0xFF00) | current_drive);
  succeed(r);
}

void Int21hService::get_disk_free_space(Registers& r) {
  const std::optional<DiskFigures> figures =
      is_drive_c(r.dx) ? host_disk_figures(drive_.current_host_directory()) : std::nullopt;
  // This function tells failure by FFFFh in AX, so carry is cleared either way.
  succeed(r);
  if (!figures) {
    r.ax = 0xFFFF;
    return;
  }
  r.ax = figures->sectors_per_cluster;
  r.bx = figures->free_clusters;
  r.cx = figures->bytes_per_sector;
  r.dx = figures->total_clusters;
}

void Int21hService::get_current_directory(Registers& r) {
  if (!is_drive_c(r.dx)) return fail(r, dos_error::invalid_drive);
  if (r.ds != DataSegment::segment) return fail(r, dos_error::invalid_memory_address);
  const std::optional<std::string> path = drive_.current_dos_directory();
  // 63 characters and the NUL fill the 64 bytes that DOS callers set aside.
  if (!path || path->size() > max_current_directory) return fail(r, dos_error::path_not_found);
  segment_.write(r.si, *path + '\0');
  succeed(r);
}

void Int21hService::find_first(Registers& r) {
  // Both segments are checked before the drive starts a search, because write_step uses only the
  // offset of dta_.
  if (r.ds != DataSegment::segment || dta_.segment != DataSegment::segment) {
    return fail(r, dos_error::invalid_memory_address);
  }
  const std::optional<std::string> search = segment_.read_until_nul(r.dx);
  if (!search) return fail(r, dos_error::path_not_found);
  write_step(r, drive_.find_first(*search, static_cast<std::uint8_t>(r.cx & 0xFF)));
}

void Int21hService::find_next(Registers& r) {
  if (dta_.segment != DataSegment::segment) return fail(r, dos_error::invalid_memory_address);
  const FindPosition position = find_position(segment_.read(dta_.offset, find_layout::area_size));
  write_step(r, drive_.find_next(position));
}

void Int21hService::count_left(Registers& r) {
  if (dta_.segment != DataSegment::segment) return fail(r, dos_error::invalid_memory_address);
  const std::uint32_t count =
      drive_.count_left(find_position(segment_.read(dta_.offset, find_layout::area_size)));
  // A count of 70000 (11170h) gives AX = 1170h and DX = 1.
  r.ax = static_cast<std::uint16_t>(count & 0xFFFF);
  r.dx = static_cast<std::uint16_t>(count >> 16);
  succeed(r);
}

void Int21hService::write_step(Registers& r, const FindStep& step) {
  // On an error the transfer area keeps its former contents, including any earlier search
  // position.
  if (step.error != 0) return fail(r, step.error);
  segment_.write(dta_.offset, find_data(step.entry, step.position));
  succeed(r);
}

}  // namespace platform
