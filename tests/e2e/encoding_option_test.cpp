// --encoding with the built program: a Latin-1 and a CP1252 source print their characters in
// PC-8, as UTF-8 ones do; without it, a line that is not UTF-8 prints byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::FF;

// The job of one file named as 4 characters in its header (X = 85: gaps of 75 and 73 blanks),
// its first row `row`.
std::string job_of(const std::string& date, const std::string& name, const std::string& row) {
  return support::setup_stream() + support::header_stream(date, 75, name, 73, "1") + "00001  " +
         row + CRLF + FF + support::job_end_stream;
}

TEST(EncodingOption, LatinAndWindowsSourcesPrintTheirCharacters) {
  struct Case {
    std::vector<std::string> arguments;
    std::string name;  // as its header shows it: as given
    std::string row;
  };
  const Case table[] = {
      {{"--encoding=latin1", "l1.c"}, "l1.c", "caf\x82 na\x8Bve \xE6m \xF6 \xA8?"},
      {{"l1.c", "--encoding", "ISO-8859-1"}, "l1.c", "caf\x82 na\x8Bve \xE6m \xF6 \xA8?"},
      {{"l1.c"}, "l1.c", "caf\xE9 na\xEFve \xB5m \xF7 \xBF?"},  // not UTF-8: byte for byte
      {{"--encoding=cp1252", "w1.c"},
       "w1.c",
       "\"quoted\" 'single' - - ... \x9C"
       "5 " +
           support::transparent('\x07') + " ?"},
      {{"--encoding=latin1", "w1.c"},
       "w1.c",
       "?quoted? ?single? ? ? ? \x9C"
       "5 ? ?"},
  };
  for (const Case& c : table) {
    support::TempDir dir;
    dir.file("l1.c", "caf\xE9 na\xEFve \xB5m \xF7 \xBF?\n");
    dir.file("w1.c",
             "\x93quoted\x94 \x91single\x92 \x96 \x97 \x85 \xA3"
             "5 \x95 \x80\n");
    support::ProgramRun run(dir.path(), c.arguments);
    run.environment["PRNBAR_LPT1"] = "";
    const support::ProgramResult result = support::run_prnbar(run);
    const std::string shown = testing::PrintToString(c.arguments);
    ASSERT_EQ(result.status, 0) << shown << result.errors;
    const std::string stream = dir.read("LPT1");
    EXPECT_TRUE(stream == job_of(result.date_before, c.name, c.row) ||
                stream == job_of(result.date_after, c.name, c.row))
        << shown << ": " << testing::PrintToString(stream);
  }
}

TEST(EncodingOption, AnUnknownEncodingIsRefused) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  support::ProgramRun run(dir.path(), {"--encoding=ebcdic", "a.c"});
  run.environment["PRNBAR_LPT1"] = "";
  const support::ProgramResult result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(result.errors.substr(0, result.errors.find('\n')),
            "prnbar: unknown encoding 'ebcdic' (utf-8, latin1, cp1252 or cp437)");
  EXPECT_FALSE(dir.exists("LPT1"));
}

}  // namespace
