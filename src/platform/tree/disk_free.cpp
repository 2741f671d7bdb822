/*
 * Turns the byte totals of a file system into 16-bit counts of 32768-byte clusters.
 */
#include "platform/tree/disk_free.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace platform {
namespace {

std::uint16_t cluster_count(std::uint64_t bytes, std::uint64_t cluster_size) {
  // Capped before the narrowing, which would wrap: 2 GiB is 65536 clusters, given as 65535 and not
  // as 0. A partial cluster is dropped.
  return static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes / cluster_size, 0xFFFF));
}

}  // namespace

DiskFigures disk_figures(std::uint64_t total_bytes, std::uint64_t free_bytes) {
  DiskFigures figures;
  const std::uint64_t cluster_size =
      std::uint64_t{figures.sectors_per_cluster} * figures.bytes_per_sector;
  figures.total_clusters = cluster_count(total_bytes, cluster_size);
  figures.free_clusters = cluster_count(free_bytes, cluster_size);
  return figures;
}

std::optional<DiskFigures> host_disk_figures(const std::string& host_directory) {
  struct statvfs info {};
  if (host_directory.empty() || statvfs(host_directory.c_str(), &info) != 0) return std::nullopt;
  // statvfs counts blocks in units of f_frsize; f_bsize stands in where that is zero.
  const std::uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  // f_bavail leaves out the blocks reserved for privileged users.
  return disk_figures(std::uint64_t{info.f_blocks} * unit, std::uint64_t{info.f_bavail} * unit);
}

}  // namespace platform
