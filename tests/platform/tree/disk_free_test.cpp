// A disk's size and free room as DOS counts them: clusters of 32 KiB, at most 65535.

#include "platform/tree/disk_free.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(DiskFigures, ClustersOf32KiBCappedAt65535) {
  struct Case {
    std::uint64_t total_bytes;
    std::uint64_t free_bytes;
    std::uint16_t total_clusters;
    std::uint16_t free_clusters;
  };
  // Each count is bytes divided by 32768 (64 sectors of 512), the rest dropped: 32768 * 100 +
  // 32767 bytes give 100 clusters. In the last row 2^40 / 2^15 is 33554432, so the total is cut to
  // 65535, and so is the free count.
  const Case table[] = {
      {0, 0, 0, 0},
      {32768 * 100 + 32767, 32768 * 5, 100, 5},
      {32768ull * 65535, 32768ull * 32768, 65535, 32768},
      {1ull << 40, 1ull << 39, 65535, 65535},
  };
  for (const Case& c : table) {
    const platform::DiskFigures figures = platform::disk_figures(c.total_bytes, c.free_bytes);
    EXPECT_EQ(figures.sectors_per_cluster, 64);
    EXPECT_EQ(figures.bytes_per_sector, 512);
    EXPECT_EQ(figures.total_clusters, c.total_clusters) << c.total_bytes;
    EXPECT_EQ(figures.free_clusters, c.free_clusters) << c.free_bytes;
  }
}

}  // namespace
