// "-" among the built program's file arguments: standard input, fed through a real pipe, listed
// as one file in its place, under the name "(standard input)".

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::FF;

const std::string& banner = support::console_banner;
const std::string standard_input = "(standard input)";  // 16 characters: X = 79

std::string header(const std::string& date, const std::string& name, const std::string& page) {
  const int x = (175 - static_cast<int>(name.size())) / 2;
  return support::header_stream(date, x - 10, name, x - 12, page);
}

// Whether `stream` is the job `make(date)` gives, dated as the run read it.
template <typename Make>
bool is_job(const support::ProgramResult& result, const std::string& stream, Make make) {
  return stream == make(result.date_before) || stream == make(result.date_after);
}

TEST(StandardInput, AlonePrintsWhatComesThroughThePipe) {
  support::TempDir dir;
  // UTF-8, a tab, a form feed, a line of 160 characters.
  const std::string long_line(160, 'L');
  const std::string input = "caf\xc3\xa9\tx\n\x0cnext\n" + long_line + "\n";
  const auto result = support::run_prnbar({dir.path(), {"-"}, input});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, banner + "Printing....." + standard_input + CRLF);
  EXPECT_EQ(result.errors, "prnbar: 2 pages, 1 file\n");  // the job's summary alone
  EXPECT_TRUE(is_job(result, dir.read("LPT1"), [&](const std::string& date) {
    return support::setup_stream() + header(date, standard_input, "1") + "00001  caf\x82    x" +
           CRLF + "00002  " + CRLF + FF + header(date, standard_input, "2") + "       next" + CRLF +
           "00003  " + long_line.substr(0, 150) + CRLF + "       " + long_line.substr(150) + CRLF +
           FF + support::job_end_stream;
  })) << dir.read("LPT1");
}

TEST(StandardInput, TakesItsPlaceAmongTheFiles) {
  support::TempDir dir;
  dir.file("a.c", "first\n");
  dir.file("b.c", "last\n");
  const auto result = support::run_prnbar({dir.path(), {"a.c", "-", "b.c"}, "piped\n"});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, banner + "Printing.....a.c" + CRLF + "Printing....." + standard_input +
                                CRLF + "Printing.....b.c" + CRLF);
  EXPECT_TRUE(is_job(result, dir.read("LPT1"), [&](const std::string& date) {
    return support::setup_stream() + header(date, "a.c", "1") + "00001  first" + CRLF + FF +
           header(date, standard_input, "1") + "00001  piped" + CRLF + FF +
           header(date, "b.c", "1") + "00001  last" + CRLF + FF + support::job_end_stream;
  })) << dir.read("LPT1");
}

// In a PDF, standard input has its outline entry as its headers name it.
TEST(StandardInput, HasItsOutlineEntryInAPdf) {
  support::TempDir dir;
  dir.file("a.c", "first\n");
  const auto result =
      support::run_prnbar({dir.path(), {"-o", "listing.pdf", "a.c", "-"}, "piped\n"});
  ASSERT_EQ(result.status, 0) << result.errors;
  support::ProgramRun outline(dir.path(), {"show", "listing.pdf", "outline"});
  outline.program = "/usr/bin/mutool";
  EXPECT_EQ(support::run_prnbar(outline).console,
            "|\t\"a.c\"\t#page=1&zoom=100,0,0\n"
            "|\t\"(standard input)\"\t#page=2&zoom=100,0,0\n");
}

// Input of any length comes through whole, block after block: 300,000 lines over 7,500 pages.
TEST(StandardInput, AnyLengthComesThroughWhole) {
  support::TempDir dir;
  std::string input;
  for (int n = 0; n < 300'000; ++n) input += "0123456789\n";
  support::ProgramRun run(dir.path(), {"-"}, input);
  run.timeout_seconds = 120;
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 0) << result.errors;
  const std::string stream = dir.read("LPT1");
  EXPECT_EQ(std::count(stream.begin(), stream.end(), '\f'), 7500);
  const std::string tail =
      "99999  0123456789" + CRLF + "00000  0123456789" + CRLF + FF + support::job_end_stream;
  ASSERT_GE(stream.size(), tail.size());
  EXPECT_EQ(stream.substr(stream.size() - tail.size()), tail);
  EXPECT_NE(stream.find(standard_input + std::string(67, ' ') + "Page: 7500" + CRLF),
            std::string::npos);
}

TEST(StandardInput, EmptyInputIsAnEmptyFile) {
  support::TempDir dir;
  const auto result = support::run_prnbar({dir.path(), {"-"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(is_job(result, dir.read("LPT1"), [&](const std::string& date) {
    return support::setup_stream() + header(date, standard_input, "1") + FF +
           support::job_end_stream;
  }));
}

// Standard input can be read once: named twice, the run prints nothing and says why.
TEST(StandardInput, NamedTwiceIsAnErrorBeforeAnythingIsPrinted) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  const auto result = support::run_prnbar({dir.path(), {"-", "a.c", "-"}, "x\n"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(result.errors, "prnbar: -: standard input is named more than once\n");
  EXPECT_FALSE(dir.exists("LPT1"));
}

}  // namespace
