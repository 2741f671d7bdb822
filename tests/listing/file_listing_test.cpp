#include "listing/file_listing.h"

#include <gtest/gtest.h>

#include "io/channels.h"
#include "io/numbered_error.h"
#include "listing/printer_texts.h"
#include "support/pcl_stream.h"
#include "support/program_run.h"
#include "support/recording_files.h"
#include "support/scripted_host_files.h"

namespace {

using support::CRLF;
using support::FF;
using Trap = listing::Trap;

class FileListing : public ::testing::Test {
 protected:
  void open(const std::string& content) {
    host.add_source("F.TXT", content);
    io::open_printer(io::printer_channel, "LPT1");
    listing::build_printer_texts();
    io::open_source_file(io::source_channel, "F.TXT");
  }
  void TearDown() override { io::close_all_channels(); }

  // The writes after the first page header.
  std::vector<std::string> rows() const {
    const auto& writes = recorder.writes();
    return {writes.begin() + std::min<std::size_t>(8, writes.size()), writes.end()};
  }

  test_support::ScriptedHostFiles host;
  test_support::RecordingFiles recorder{host};
  platform::ScopedHostFiles in_force{recorder};
  Trap trap = Trap::printer_error;
};

TEST_F(FileListing, OneWritePerLineWithItsContinuationRow) {
  const std::string long_line = std::string(150, 'a') + "tail";
  open("short\r\n" + long_line + "\n\n");
  listing::list_file("f.txt", trap);
  const std::vector<std::string> expected = {
      "00001  short" + CRLF,
      "00002  " + std::string(150, 'a') + CRLF + "       tail" + CRLF,
      "00003  " + CRLF,
  };
  EXPECT_EQ(rows(), expected);
  EXPECT_EQ(recorder.writes()[5].substr(10), std::string(75, ' ') + "F.TXT" + std::string(73, ' ') + "Page: 1" + CRLF);
  EXPECT_EQ(trap, Trap::printer_error);
}

TEST_F(FileListing, PageBreakIsAFormFeedOfItsOwnAndANewHeader) {
  std::string content;
  for (int i = 0; i < 41; ++i) content += "l\n";
  open(content);
  listing::list_file("f.txt", trap);
  const auto written = rows();
  ASSERT_EQ(written.size(), 40u + 1 + 8 + 1);
  EXPECT_EQ(written[39], "00040  l" + CRLF);
  EXPECT_EQ(written[40], FF);
  EXPECT_EQ(written[41], support::ESC + "&l6D");
  EXPECT_EQ(written[46].substr(written[46].size() - 9), "Page: 2" + CRLF);
  EXPECT_EQ(written[49], "00041  l" + CRLF);
}

TEST_F(FileListing, ReadFailureInTheEndOfFileTestIsAReadError) {
  open("one\n");
  recorder.fail_reads_after(0, platform::FileFailure::other);  // the first block cannot be read
  EXPECT_THROW(listing::list_file("f.txt", trap), io::NumberedError);
  EXPECT_EQ(trap, Trap::read_error);
  EXPECT_EQ(recorder.writes().size(), 8u);  // the page header went out
}

TEST_F(FileListing, PrinterFailureOnARowLeavesThePrinterTrapActive) {
  open("one\ntwo\n");
  recorder.fail_writes_after(9, platform::FileFailure::write_fault);  // the header and row 1 pass
  EXPECT_THROW(listing::list_file("f.txt", trap), io::NumberedError);
  EXPECT_EQ(trap, Trap::printer_error);
  EXPECT_EQ(recorder.writes().back(), "00002  two" + CRLF);
}

TEST_F(FileListing, TooLongALineIsAReadError) {
  open("ok\n" + std::string(32767, 'x') + "\n");
  try {
    listing::list_file("f.txt", trap);
    FAIL() << "no error";
  } catch (const io::NumberedError& error) {
    EXPECT_EQ(error.number(), 5);
  }
  EXPECT_EQ(trap, Trap::read_error);
  EXPECT_EQ(rows(), std::vector<std::string>{"00001  ok" + CRLF});
}

TEST(ListingRows, LongestReadableLineIsSentWhole) {
  listing::build_printer_texts();
  const std::string line(32766, 'y');
  const std::string rows = listing::listing_rows("00001", line);
  EXPECT_EQ(rows, "00001  " + line.substr(0, 150) + CRLF + "       " + line.substr(150) + CRLF);
}

}  // namespace
