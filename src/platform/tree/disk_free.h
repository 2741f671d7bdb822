#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Free space of the host file system in the form DOS gives for large drives.
namespace platform {

struct DiskFigures {
  std::uint16_t sectors_per_cluster = 64;
  std::uint16_t bytes_per_sector = 512;
  std::uint16_t free_clusters = 0;
  std::uint16_t total_clusters = 0;
};

// Clusters of 64 sectors of 512 bytes; counts above 65535 are given as 65535.
DiskFigures disk_figures(std::uint64_t total_bytes, std::uint64_t free_bytes);

// The figures of the file system that holds `host_directory`; nothing when the host cannot give
// them.
std::optional<DiskFigures> host_disk_figures(const std::string& host_directory);

}  // namespace platform
