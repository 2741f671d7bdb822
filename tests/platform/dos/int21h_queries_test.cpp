// Current drive, current directory and disk space through interrupt 21h: the directory over a
// tree held in memory, the disk space over the real host, in clusters of 32 KiB, at most 65535.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/dos/data_segment.h"
#include "platform/dos/int21h_service.h"
#include "support/doubles/dos_requests.h"
#include "support/doubles/memory_tree.h"
#include "support/host_tree_at.h"
#include "support/own_machine.h"
#include "support/temp_dir.h"

namespace {

using platform::Registers;
using support::failed;

// The tree's working directory and its DOS path.
constexpr const char* working_directory = "/tmp/pbmemory";
constexpr const char* working_dos_path = "TMP\\PBMEMORY";

// Members are initialised in the order they are declared, and each is built from one before it:
// the machine over the tree, the requests over the machine, the offset from the requests. Keep
// that order.
class HostDosQueries : public ::testing::Test {
 protected:
  Registers dos(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0,
                std::uint16_t si = 0) {
    return requests_.dos(ax, cx, dx, si);
  }
  platform::DataSegment& segment() { return own_.machine.segment; }

  support::MemoryTree tree_{working_directory};
  support::OwnMachine own_{tree_};
  support::DosRequests requests_{own_.machine};
  const std::uint16_t area_offset = requests_.area;
};

TEST_F(HostDosQueries, CurrentDirectoryAndDrive) {
  const std::string expected = working_dos_path;
  // Function 47h counts drives from 1, with 0 for the current one, so 0 and 3 both mean C:. The
  // path comes back without drive letter or leading backslash, and the extra byte read is its NUL.
  for (const std::uint16_t drive : {0, 3}) {
    const Registers r = dos(0x4700, 0, drive, area_offset);
    EXPECT_FALSE(failed(r));
    EXPECT_EQ(segment().read(area_offset, expected.size() + 1), expected + '\0');
  }
  const Registers bad_drive = dos(0x4700, 0, 2, area_offset);
  EXPECT_TRUE(failed(bad_drive));
  // Drive 2 is B:, and 15 is the DOS error for an invalid drive.
  EXPECT_EQ(bad_drive.ax, 15);

  // Function 19h counts from 0 instead, so C: is 2 in AL, while AH keeps the function number.
  EXPECT_EQ(dos(0x1900).ax, 0x1902);

  const Registers unknown = dos(0x3000);
  EXPECT_TRUE(failed(unknown));
  EXPECT_EQ(unknown.ax, 1);
}

TEST(DiskFigures, ClustersOf32KiBCappedAt65535) {
  struct Case {
    std::uint64_t total_bytes;
    std::uint64_t free_bytes;
    std::uint16_t total_clusters;
    std::uint16_t free_clusters;
  };
  // Part of a cluster is dropped: 100 clusters and 32767 bytes count as 100. In the last row 2^40
  // / 2^15 is 2^25 clusters, far beyond 16 bits, so both figures stop at 65535.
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

// The free space is the host file system's, so it needs a real current directory.
TEST(HostDosOnTheHost, DiskSpace) {
  support::TempDir tree;
  support::HostTreeAt at_tree{tree};
  support::OwnMachine own{at_tree};
  support::DosRequests requests{own.machine};
  const auto dos = [&](std::uint16_t ax, std::uint16_t cx, std::uint16_t dx) {
    return requests.dos(ax, cx, dx);
  };
  const Registers space = dos(0x3600, 0, 3);
  EXPECT_EQ(space.ax, 64);
  EXPECT_EQ(space.cx, 512);
  // Free space can change between two calls, so it is only held against the total, while the
  // capacity is compared exactly.
  EXPECT_LE(space.bx, space.dx);
  const std::filesystem::space_info host = std::filesystem::space(tree.path());
  EXPECT_EQ(space.dx, std::min<std::uintmax_t>(host.capacity / 32768, 65535));
  EXPECT_EQ(dos(0x3600, 0, 0).dx, space.dx);
  // Function 36h reports an invalid drive by FFFFh in AX; 1 is A: and 4 is D:.
  EXPECT_EQ(dos(0x3600, 0, 1).ax, 0xFFFF);
  EXPECT_EQ(dos(0x3600, 0, 4).ax, 0xFFFF);
}

// 63 characters fit the 64-byte text with their NUL; one more cannot be given and writes nothing.
TEST_F(HostDosQueries, CurrentDirectoryLongerThan63Characters) {
  std::string dos_path = working_dos_path;
  std::string host;
  for (const char* part : {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee", "fffff"}) {
    host += std::string(host.empty() ? "" : "/") + part;
    dos_path += "\\" + std::string(part);
  }
  // 12 characters of the working path, five parts of 9 with their backslashes and a last one of 6
  // make 63.
  ASSERT_EQ(dos_path.size(), 63u);
  tree_.directory(host + "/g");
  tree_.change_directory(host);
  // The machine was built before the directory changed, so its drive is started again over the
  // tree before the query.
  own_.machine.drive.restart(tree_);
  // The filler shows that the closing NUL comes from the call, and further down that a failed call
  // leaves all 64 bytes alone.
  segment().write(area_offset, std::string(64, 'x'));
  EXPECT_FALSE(failed(dos(0x4700, 0, 0, area_offset)));
  std::string upper = dos_path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(segment().read(area_offset, 64), upper + '\0');

  // Another "\g" makes 65 characters, which cannot fit, and the call fails with error 3, path not
  // found.
  tree_.change_directory("g");
  own_.machine.drive.restart(tree_);
  segment().write(area_offset, std::string(64, 'x'));
  const Registers r = dos(0x4700, 0, 0, area_offset);
  EXPECT_TRUE(failed(r));
  EXPECT_EQ(r.ax, 3);
  EXPECT_EQ(segment().read(area_offset, 64), std::string(64, 'x'));
}

}  // namespace
