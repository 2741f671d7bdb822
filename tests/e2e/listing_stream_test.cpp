// The printer stream of whole listings, compared byte for byte with pages written out here.

#include <gtest/gtest.h>

#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::ESC;
using support::FF;

// Runs prnbar on the one file `name` holding `content`, named by `filespec` (by its own name
// when none is given), and returns the stream between the job set-up and the job end, with the
// date of the headers replaced by "DATE".
std::string listing_of(const std::string& name, const std::string& content,
                       std::string filespec = {}) {
  support::TempDir dir;
  dir.file(name, content);
  const auto result = support::run_prnbar({dir.path(), {filespec.empty() ? name : filespec}});
  EXPECT_EQ(result.status, 0) << result.errors;
  std::string stream = dir.read("LPT1");
  const std::string setup = support::setup_stream();
  EXPECT_EQ(stream.substr(0, setup.size()), setup);
  EXPECT_EQ(stream.substr(stream.size() - 2), support::job_end_stream);
  stream = stream.substr(setup.size(), stream.size() - setup.size() - 2);
  for (const std::string& date : {result.date_before, result.date_after})
    for (std::size_t at; (at = stream.find(date)) != std::string::npos;)
      stream.replace(at, 10, "DATE");
  return stream;
}

std::string header(int gap_before, const std::string& name, int gap_after,
                   const std::string& page) {
  return support::header_stream("DATE", gap_before, name, gap_after, page);
}

// Builds the rows for lines `first` to `last`, both included, that all hold the same short text.
// Numbers are padded to five digits but not cut, so it serves up to 99999; the test that goes past
// that writes its later rows by hand.
std::string rows(int first, int last, const std::string& text) {
  std::string out;
  for (int n = first; n <= last; ++n) {
    char field[8];
    std::snprintf(field, sizeof field, "%05d", n);
    out += field + std::string("  ") + text + CRLF;
  }
  return out;
}

// "f.txt", named exactly and shown as given: 5 characters, X = 85, gaps 75 and 73.
const std::string page1 = header(75, "f.txt", 73, "1");
const std::string page2 = header(75, "f.txt", 73, "2");

// A file without lines still gets its header and form feed, but no numbered row.
TEST(ListingStream, EmptyFileIsOnePageWithTheHeaderAlone) {
  EXPECT_EQ(listing_of("f.txt", ""), page1 + FF);
}

// A full page is closed by one form feed, and the next header comes with the next line. So 40
// lines leave no blank second page, and 80 make exactly two, with the numbers running on at 41.
TEST(ListingStream, FortyLinesFillOnePageAndEightyTwo) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "line\n";
  EXPECT_EQ(listing_of("f.txt", forty), page1 + rows(1, 40, "line") + FF);
  EXPECT_EQ(listing_of("f.txt", forty + forty),
            page1 + rows(1, 40, "line") + FF + page2 + rows(41, 80, "line") + FF);
}

TEST(ListingStream, CtrlZAndNulArePrintedWhereTheyStand) {
  const std::string content =
      std::string("A\0B\0C\n", 6) + "line two \x1a hidden rest\nthree\n\x1a\x1a";
  const std::string nul = ESC + "&p1X" + '\0';
  const std::string expected = page1 + "00001  A" + nul + "B" + nul + "C" + CRLF +
                               "00002  line two " + ESC + "&p1X\x1a hidden rest" + CRLF +
                               "00003  three" + CRLF + FF;
  EXPECT_EQ(listing_of("f.txt", content), expected);
}

TEST(ListingStream, LongLinesGoOnOverContinuationRows) {
  const std::string a150(150, 'a');
  const std::string b250(250, 'b');
  const std::string content = a150 + "\n" + a150 + "Z\n" + a150 + b250 + "\n" + "\n";
  const std::string expected = page1 + "00001  " + a150 + CRLF +              // 150: one row
                               "00002  " + a150 + CRLF + "       Z" + CRLF +  // 151: two
                               "00003  " + a150 + CRLF + "       " + b250.substr(0, 150) + CRLF +
                               "       " + b250.substr(150) + CRLF +  // 400: three
                               "00004  " + CRLF + FF;                 // empty line
  EXPECT_EQ(listing_of("f.txt", content), expected);
}

TEST(ListingStream, LongLineStartingAsRow40StaysOnThePage) {
  std::string content;
  for (int i = 0; i < 39; ++i) content += "s\n";
  const std::string long_line(160, 'L');
  content += long_line + "\nz\n";
  const std::string expected = page1 + rows(1, 39, "s") + "00040  " + long_line.substr(0, 150) +
                               CRLF + "       " + long_line.substr(150) + CRLF + FF + page2 +
                               rows(41, 41, "z") + FF;
  EXPECT_EQ(listing_of("f.txt", content), expected);
}

TEST(ListingStream, HeaderCentresNamesOfOddAndEvenLength) {
  struct Case {
    std::string host_name;
    std::string filespec;  // "" for the host name
    std::string shown;
    int gap_before;
    int gap_after;
  };
  const Case cases[] = {
      {"a.c", "*.c", "A.C", 76, 74},                    // L = 3: "Page: " at column 164
      {"ab.c", "*.c", "AB.C", 75, 73},                  // L = 4: column 163
      {"abcdefgh.txt", "*.*", "ABCDEFGH.TXT", 71, 69},  // L = 12: name at 82 to 93, "Page: " at 163
      {"Makefile", "M*", "MAKEFILE.", 73, 71},          // L = 9: X = 83
      // Named exactly, shown as given.
      {"a.c", "", "a.c", 76, 74},
      {"Makefile", "", "Makefile", 73, 71},  // L = 8: X = 83
  };
  for (const Case& c : cases)
    EXPECT_EQ(listing_of(c.host_name, "x\n", c.filespec),
              header(c.gap_before, c.shown, c.gap_after, "1") + "00001  x" + CRLF + FF)
        << c.host_name << " " << c.filespec;
}

TEST(ListingStream, EscapeBytesArePrintedNotObeyed) {
  const std::string content = "a" + ESC + "E\tb\x0c" + "c\n" + ESC + "\n";
  // The tab stops at column 9 of the text; the form feed starts page 2, where "c" goes on.
  const std::string expected = page1 + "00001  a" + ESC + "&p1X" + ESC + "E     b" + CRLF + FF +
                               page2 + "       c" + CRLF + "00002  " + ESC + "&p1X" + ESC + CRLF +
                               FF;
  EXPECT_EQ(listing_of("f.txt", content), expected);
}

TEST(ListingStream, SplitCountsTheLinesOwnBytesBeforeEscaping) {
  const std::string line = std::string(149, 'a') + ESC + ESC;  // 151 bytes; the split falls between
  const std::string escaped = ESC + "&p1X" + ESC;
  const std::string expected =
      page1 + "00001  " + std::string(149, 'a') + escaped + CRLF + "       " + escaped + CRLF + FF;
  EXPECT_EQ(listing_of("f.txt", line + "\r\n"), expected);
}

TEST(ListingStream, TodaysSourcePrintsEveryCharacterWhereItsAuthorSeesIt) {
  std::string utf8_320;
  for (int k = 0; k < 320; ++k) utf8_320 += "é";
  const std::string content =
      "\xEF\xBB\xBF// café — “done” …\n"  // byte order mark, UTF-8
      "\tint x;\t// tab\n"
      "\f\n"
      "a\x0E"
      "b\n"  // shift-out
      + utf8_320 + "\nend\n";
  const std::string e150(150, '\x82');
  const std::string expected = page1 + "00001  // caf\x82 - \"done\" ..." + CRLF +
                               "00002          int x;  // tab" + CRLF + "00003  " + CRLF + FF +
                               page2 + "00004  a" + ESC + "&p1X\x0E" + "b" + CRLF + "00005  " +
                               e150 + CRLF + "       " + e150 + CRLF + "       " +
                               std::string(20, '\x82') + CRLF + "00006  end" + CRLF + FF;
  EXPECT_EQ(listing_of("f.txt", content), expected);
}

TEST(ListingStream, LineNumbersPast99999KeepTheirLastFiveDigits) {
  std::string content;
  for (int i = 0; i < 100001; ++i) content += "\n";
  const std::string stream = listing_of("f.txt", content);
  // 100,001 rows make 2,500 full pages and one more row on page 2501.
  const std::string tail = rows(99999, 99999, "") + "00000  " + CRLF + FF +
                           header(75, "f.txt", 73, "2501") + "00001  " + CRLF + FF;
  ASSERT_GE(stream.size(), tail.size());
  EXPECT_EQ(stream.substr(stream.size() - tail.size()), tail);
}

}  // namespace
