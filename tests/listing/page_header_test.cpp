#include "listing/page_header.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "io/channels/channels.h"
#include "listing/print_job.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/test_run.h"

namespace {

TEST(PageHeader, LayoutThenDateCentredNameAndPageNumber) {
  struct Case {
    const char* name;
    int page;
    const char* shown;
    int gap_before;
    int gap_after;
    const char* page_text;
  };
  const Case cases[] = {
      {"ab.c", 1, "AB.C", 75, 73, "1"},                  // even length: "Page: " at 163
      {"MAIN.BAS", 12, "MAIN.BAS", 73, 71, "12"},        // X = 83
      {"A.", 100, "A.", 76, 74, "100"},                  // shortest name
      {"abcdefgh.txt", 7, "ABCDEFGH.TXT", 71, 69, "7"},  // longest name
      {"x\x84y.c", 2, "X\x84Y.C", 75, 73, "2"},          // only a to z change case
  };
  for (const Case& c : cases) {
    support::TestRun run;
    io::open_printer(run.io, io::printer_channel, "LPT1");
    const std::string before = support::today_text();
    listing::PAGEHEADER(run.io, c.name, c.page);
    const std::string after = support::today_text();
    io::close_channel(run.io, io::printer_channel);
    const std::string stream = run.printed();
    EXPECT_TRUE(
        stream == support::header_stream(before, c.gap_before, c.shown, c.gap_after, c.page_text) ||
        stream == support::header_stream(after, c.gap_before, c.shown, c.gap_after, c.page_text))
        << c.name;
  }
}

TEST(HeaderNameAsGiven, CharactersInPc8) {
  const std::pair<std::string, std::string> table[] = {
      {"src/Main.c", "src/Main.c"},  // case and directory kept
      {"(standard input)", "(standard input)"},
      {"caf\xc3\xa9.c", "caf\x82.c"},  // é has a PC-8 byte
      {"\xe4\xb8\xad.c", "?.c"},       // a CJK character has none
      {"a\xe2\x80\xa6"
       "b",
       "a...b"},                  // the ellipsis as three points
      {"\xe2\x98\xba.c", "?.c"},  // the glyph whose byte is a control byte
      {"x\x1b"
       "E\x7f.c",
       "x?E?.c"},                           // control bytes
      {"latin\xe9\x1b.c", "latin\xe9?.c"},  // not UTF-8: bytes as they stand
  };
  for (const auto& [name, shown] : table)
    EXPECT_EQ(listing::header_name_as_given(name), shown) << name;
}

TEST(HeaderNameAsGiven, ALongNameIsCutAtItsLeft) {
  const std::string d70(70, 'd'), e70(70, 'e');
  const std::string fits = d70 + "/" + e70 + "/abcde.c";  // 149
  ASSERT_EQ(fits.size(), listing::header_name_room);
  const std::pair<std::string, std::string> table[] = {
      {fits, fits},
      {d70 + "/" + e70 + "/abcdef.c", ".../" + e70 + "/abcdef.c"},  // 150: cut at a "/"
      {"z/" + d70 + "/" + e70 + "/abcde.c", ".../" + e70 + "/abcde.c"},
      {"dir/" + std::string(146, 'n'), "..." + std::string(146, 'n')},  // the last part fills it
      {"dir/" + std::string(147, 'n'), "..." + std::string(146, 'n')},  // too long a last part
      {std::string(200, 'n'), "..." + std::string(146, 'n')},
      // The cut counts characters as the header shows them: 149 two-byte é fit.
      {[] {
         std::string s;
         for (int i = 0; i < 149; ++i) s += "\xc3\xa9";
         return s;
       }(),
       std::string(149, '\x82')},
  };
  for (const auto& [name, shown] : table) {
    const std::string got = listing::header_name_as_given(name);
    EXPECT_EQ(got, shown) << name;
    EXPECT_LE(got.size(), listing::header_name_room) << name;
  }
}

}  // namespace
