// The data segment reads as zeros until written, and holds what is written wherever it falls:
// across the pages its memory is taken in, and around the end of the segment, where offsets wrap.

#include "platform/dos/data_segment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::DataSegment;

TEST(DataSegment, ReadsZerosWhereNothingWasWritten) {
  DataSegment segment;
  EXPECT_EQ(segment.read(0, 16), std::string(16, '\0'));
  EXPECT_EQ(segment.read(0xFFF8, 16), std::string(16, '\0'));  // wraps to the start
  EXPECT_EQ(segment.read_until_nul(0x8000), std::string());
}

TEST(DataSegment, HoldsWritesAcrossPagesAndAroundTheEnd) {
  struct Case {
    const char* what;
    std::uint16_t offset;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"inside the first page", 0x0100, "FILE.TXT"},
      {"across a page boundary", 0x0FFC, "ACROSS.PAGE"},
      {"across several pages", 0x1FF0, std::string(0x2100, 'p')},
      {"up to the last byte", 0xFFF0, std::string(16, 'e')},
      {"around the end, wrapping to the start", 0xFFFA, "WRAPPED.NAME"},
  };
  for (const Case& c : cases) {
    DataSegment segment;
    segment.write(c.offset, c.bytes);
    EXPECT_EQ(segment.read(c.offset, c.bytes.size()), c.bytes) << c.what;
    // The bytes on either side stay zero.
    EXPECT_EQ(segment.read(static_cast<std::uint16_t>(c.offset - 1), 1), std::string(1, '\0'))
        << c.what;
    EXPECT_EQ(segment.read(static_cast<std::uint16_t>(c.offset + c.bytes.size()), 1),
              std::string(1, '\0'))
        << c.what;
  }
}

TEST(DataSegment, FindsTheNulAfterTextOrReportsNone) {
  DataSegment segment;
  segment.write(0x0FF8, "C:\\SRC\\*.C");  // across a page, and the zero after it unwritten
  EXPECT_EQ(segment.read_until_nul(0x0FF8), "C:\\SRC\\*.C");
  segment.write(0x2FFE, std::string("AB\0CD", 5));
  EXPECT_EQ(segment.read_until_nul(0x2FFE), "AB");
  // Text up to the end of the segment without a NUL: the search does not wrap.
  segment.write(0xFFF0, std::string(16, 'x'));
  EXPECT_EQ(segment.read_until_nul(0xFFF0), std::nullopt);
}

}  // namespace
