// The built program given names without wildcards: a host file spelled exactly so prints that
// file, shown as given on the console and in its headers; any other name is looked up the DOS
// way and shown under its DOS name.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::FF;

const std::string& banner = support::console_banner;

// A page 1 with the one row "00001  ROW", its header showing `name`.
std::string one_row_page(const std::string& date, const std::string& name, const std::string& row) {
  const int x = (175 - static_cast<int>(name.size())) / 2;
  return support::header_stream(date, x - 10, name, x - 12, "1") + "00001  " + row + CRLF + FF;
}

// Whether `stream` is a job of such pages, (header name, row) each, dated as the run read it.
bool is_job_of(const support::ProgramResult& result, const std::string& stream,
               const std::vector<std::pair<std::string, std::string>>& pages) {
  for (const std::string& date : {result.date_before, result.date_after}) {
    std::string expected = support::setup_stream();
    for (const auto& [name, row] : pages) expected += one_row_page(date, name, row);
    if (stream == expected + support::job_end_stream) return true;
  }
  return false;
}

TEST(NamesAsGiven, EachNamePrintsItsOwnFileShownAsGiven) {
  // A 200-character path of three directories, and one whose last part alone is too long.
  const std::string a60(60, 'a'), b60(60, 'b'), c60(60, 'c');
  const std::string long_path = a60 + "/" + b60 + "/" + c60 + "/seventeen_chars.c";
  ASSERT_EQ(long_path.size(), 200u);
  const std::string long_name = std::string(150, 'n') + ".c";
  const std::string short_cut = ".../" + b60 + "/" + c60 + "/seventeen_chars.c";  // 143
  struct Case {
    std::vector<std::string> arguments;
    std::string console;  // after the banner
    std::vector<std::pair<std::string, std::string>> pages;
  };
  const Case table[] = {
      // Case twins: each its own content, each under its own name.
      {{"Foo.cpp", "foo.cpp"},
       "Printing.....Foo.cpp\r\nPrinting.....foo.cpp\r\n",
       {{"Foo.cpp", "upper"}, {"foo.cpp", "lower"}}},
      {{"foo.cpp"}, "Printing.....foo.cpp\r\n", {{"foo.cpp", "lower"}}},
      // A wildcard keeps the DOS view: the first twin in byte order keeps the plain name.
      {{"f*.cpp"},
       "Printing.....FOO.CPP\r\nPrinting.....FOO~1.CPP\r\n",
       {{"FOO.CPP", "upper"}, {"FOO~1.CPP", "lower"}}},
      // The same name in two directories, and a name without extension.
      {{"a/main.c", "b/main.c", "Makefile"},
       "Printing.....a/main.c\r\nPrinting.....b/main.c\r\nPrinting.....Makefile\r\n",
       {{"a/main.c", "a"}, {"b/main.c", "b"}, {"Makefile", "make"}}},
      // No host file is spelled so: the DOS way, as before.
      {{"HELLO.C", "MAKEFILE", "A/Main.c"},
       "Printing.....HELLO.C\r\nPrinting.....MAKEFILE.\r\nPrinting.....A/MAIN.C\r\n",
       {{"HELLO.C", "hello"}, {"MAKEFILE.", "make"}, {"MAIN.C", "a"}}},
      {{"./hello.c", "a/../b/main.c"},
       "Printing....../hello.c\r\nPrinting.....a/../b/main.c\r\n",
       {{"./hello.c", "hello"}, {"a/../b/main.c", "b"}}},
      // The whole path on the console, on a line of its own where the rest of the line is too
      // short; in the header, cut at its left to at most 149 characters at a "/", its last part
      // whole, or within a last part longer than that.
      {{long_path}, "Printing.....\r\n" + long_path + "\r\n", {{short_cut, "deep"}}},
      {{"x/" + long_name},
       "Printing.....\r\nx/" + long_name + "\r\n",
       {{"..." + long_name.substr(6), "deep"}}},
  };
  for (const Case& c : table) {
    support::TempDir dir;
    dir.file("Foo.cpp", "upper\n");
    dir.file("foo.cpp", "lower\n");
    dir.file("a/main.c", "a\n");
    dir.file("b/main.c", "b\n");
    dir.file("Makefile", "make\n");
    dir.file("hello.c", "hello\n");
    dir.file(long_path, "deep\n");
    dir.file("x/" + long_name, "deep\n");
    const auto result = support::run_prnbar({dir.path(), c.arguments});
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, 0) << shown << result.errors;
    EXPECT_EQ(result.console, banner + c.console) << shown;
    EXPECT_TRUE(is_job_of(result, dir.read("LPT1"), c.pages)) << shown << "\n" << dir.read("LPT1");
  }
}

// Bytes a terminal or the printer would act on never reach them from a name: each shows as "?"
// (the C1 control U+009B too, which some terminals take as the start of a command). UTF-8 shows
// as itself on the console and in PC-8 in the header.
TEST(NamesAsGiven, ANamesControlBytesShowAsQuestionMarks) {
  struct Case {
    std::string host_name;
    std::string console;
    std::string header;
  };
  const Case table[] = {
      {"e\x1b[31mvil.c", "e?[31mvil.c", "e?[31mvil.c"},
      {"tab\there.c", "tab?here.c", "tab?here.c"},
      {"csi\xc2\x9b"
       "2J.c",
       "csi?2J.c", "csi?2J.c"},
      {"caf\xc3\xa9.c", "caf\xc3\xa9.c", "caf\x82.c"},
      {"latin\xe9.c", "latin\xe9.c", "latin\xe9.c"},  // not UTF-8: the byte as it stands
  };
  for (const Case& c : table) {
    support::TempDir dir;
    dir.file(c.host_name, "x\n");
    const auto result = support::run_prnbar({dir.path(), {c.host_name}});
    EXPECT_EQ(result.status, 0) << c.console << result.errors;
    EXPECT_EQ(result.console, banner + "Printing....." + c.console + CRLF) << c.console;
    EXPECT_TRUE(is_job_of(result, dir.read("LPT1"), {{c.header, "x"}})) << c.console << "\n"
                                                                        << dir.read("LPT1");
  }
}

}  // namespace
