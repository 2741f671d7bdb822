// The built program run in a directory of its own, as a user runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/one_line_jobs.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::FF;

const std::string& banner = support::console_banner;
const std::string no_files = CRLF + "No file(s) found." + CRLF + "\x07" + CRLF + CRLF;

void expect_stream(const support::ProgramResult& result, const std::string& stream,
                   const std::vector<std::string>& names) {
  EXPECT_TRUE(support::is_one_line_job(result, stream, names)) << "stream:\n" << stream;
}

TEST(DriverRun, CommandTailListsOrdinaryFilesInHostNameOrder) {
  support::TempDir dir;
  dir.file("b.c", "x\n");
  dir.file("a.c", "x\n");
  dir.file("sub.c/inner.c", "x\n");  // a directory that matches is not printed
  dir.file("MAKEFILE", "x\n");
  const auto result = support::run_prnbar({dir.path(), {"*.*"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, banner + "Printing.....MAKEFILE." + CRLF + "Printing.....A.C" + CRLF +
                                "Printing.....B.C" + CRLF);
  expect_stream(result, dir.read("LPT1"), {"MAKEFILE.", "A.C", "B.C"});
}

TEST(DriverRun, HiddenFilesAndLongNamesPrintUnderTheirDosNames) {
  support::TempDir dir;
  dir.file(".hidden.c", "x\n");
  dir.file("LongFileName.c", "x\n");
  const auto result = support::run_prnbar({dir.path(), {"*.c"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console,
            banner + "Printing.....HIDDEN~1.C" + CRLF + "Printing.....LONGFI~1.C" + CRLF);
  expect_stream(result, dir.read("LPT1"), {"HIDDEN~1.C", "LONGFI~1.C"});
}

TEST(DriverRun, TailIsUpperCasedAndItsDirectoryShown) {
  support::TempDir dir;
  dir.file("src/main.bas", "x\r\n");
  dir.file("src/other.txt", "x\r\n");
  const auto result = support::run_prnbar({dir.path(), {"src/*.bas"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, banner + "Printing.....SRC/MAIN.BAS" + CRLF);
  expect_stream(result, dir.read("LPT1"), {"MAIN.BAS"});
}

TEST(DriverRun, TypedFileSpecKeepsItsCaseForOpening) {
  support::TempDir dir;
  dir.file("Src/main.c", "x\n");
  const auto result = support::run_prnbar({dir.path(), {}, "Src/*.c\n"});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console,
            banner + "Enter filename: Src/*.c" + CRLF + "Printing.....SRC/MAIN.C" + CRLF);
  expect_stream(result, dir.read("LPT1"), {"MAIN.C"});
}

TEST(DriverRun, EmptyTypedLineEndsTheRunQuietly) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  const auto result = support::run_prnbar({dir.path(), {}, "\n"});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, banner + "Enter filename: " + CRLF);
  EXPECT_FALSE(dir.exists("LPT1"));
}

TEST(DriverRun, NothingFoundSendsNothingToThePrinter) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
  };
  const Case cases[] = {{{"nothing.*"}, ""}, {{"sub*"}, ""}, {{"missing\\*.*"}, ""}, {{}, "   \n"}};
  for (const Case& c : cases) {
    support::TempDir dir;
    dir.file("subdir/a.c", "x\n");
    dir.file("a.c", "x\n");
    const auto result = support::run_prnbar({dir.path(), c.arguments, c.input});
    EXPECT_EQ(result.status, 1) << result.errors;
    const std::string prompt =
        c.input.empty() ? "" : "Enter filename: " + c.input.substr(0, 3) + CRLF;
    EXPECT_EQ(result.console, banner + prompt + no_files);
    EXPECT_FALSE(dir.exists("LPT1"));
  }
}

TEST(DriverRun, ALinkPlantedAsLPT1IsReplacedNotFollowed) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  dir.file("keep/precious.txt", "precious");
  ASSERT_EQ(symlink("keep/precious.txt", (dir.path() / "LPT1").c_str()), 0);
  const auto result = support::run_prnbar({dir.path(), {"a.c"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(dir.read("keep/precious.txt"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "LPT1"));
  expect_stream(result, dir.read("LPT1"), {"a.c"});
}

TEST(DriverRun, TheFileALinkPlantedAsLPT1LeadsToIsPrinted) {
  // The job replaces the link, so the file behind it is a source like any other.
  support::TempDir dir;
  dir.file("x.c", "x\n");
  ASSERT_EQ(symlink("x.c", (dir.path() / "LPT1").c_str()), 0);
  const auto result = support::run_prnbar({dir.path(), {"*.c"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(dir.read("x.c"), "x\n");
  expect_stream(result, dir.read("LPT1"), {"X.C"});
}

TEST(DriverRun, ClosedStandardOutputKeepsTheConsoleOutOfTheStream) {
  // Without a console the port's file would take descriptor 1 and the console text with it.
  support::TempDir dir;
  dir.file("a.c", "x\n");
  support::ProgramResult result;
  result.date_before = support::today_text();
  const pid_t child = fork();
  if (child == 0) {
    close(1);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl(PRNBAR_BINARY, PRNBAR_BINARY, "a.c", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  result.date_after = support::today_text();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_stream(result, dir.read("LPT1"), {"a.c"});
}

// Names typed in full that hold bytes no DOS name can (a colon, a plus, a semicolon) list and
// print from the real tree.
TEST(DriverRun, HostNamesTypedInFull) {
  const std::pair<std::string, std::string> table[] = {
      {"c++/*.c", "C++/A.C"},
      {"a;b/*.c", "A;B/A.C"},
      {"log10:00.txt", "log10:00.txt"}};  // named exactly: shown as given
  for (const auto& [filespec, shown] : table) {
    support::TempDir dir;
    for (const char* name : {"c++/a.c", "a;b/a.c", "log10:00.txt"}) dir.file(name, "x\n");
    const auto result = support::run_prnbar({dir.path(), {filespec}});
    EXPECT_EQ(result.status, 0) << filespec << result.errors;
    EXPECT_EQ(result.console, banner + "Printing....." + shown + CRLF) << filespec;
    const std::string name = shown.substr(shown.rfind('/') + 1);
    expect_stream(result, dir.read("LPT1"), {name});
  }
}

// A current directory deeper than a DOS path can be: the port and the files the scan lists
// are never refused for the length of their paths.
TEST(DriverRun, ADeepCurrentDirectory) {
  support::TempDir dir;
  std::string deep;
  // Fourteen components whose DOS names (ADIREC~1.EXT) make a DOS path of over 170 characters.
  for (int i = 0; i < 14; ++i) deep += "a directory name.ext/";
  dir.file(deep + "a.c", "x\n");
  const std::filesystem::path where = dir.path() / deep;
  std::string absolute = where.string() + "*.c";
  std::string shown = where.string() + "A.C";
  for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The long name does not fit after "Printing....." and starts a line of its own.
  const std::pair<support::ProgramRun, std::string> table[] = {
      {{where, {"*.c"}}, "Printing.....A.C" + CRLF},
      {{where, {"sub/../*.c"}}, "Printing.....SUB/../A.C" + CRLF},
      {{dir.path(), {absolute}}, "Printing....." + CRLF + shown + CRLF},
  };
  std::filesystem::create_directory(where / "sub");
  for (const auto& [run, progress] : table) {
    const auto result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 0) << run.arguments[0] << result.errors;
    EXPECT_EQ(result.console, banner + progress) << run.arguments[0];
    expect_stream(result, dir.read((run.directory / "LPT1").string()), {"A.C"});
  }
}

// The program started in a current directory that was removed before it ran (by a shell that
// then runs it there): absolute names still list and print; the default port, the file LPT1
// of the current directory, is the only thing that fails for the lack.
TEST(DriverRun, ARemovedCurrentDirectory) {
  support::TempDir dir;
  dir.file("lib/a.c", "x\n");
  const std::filesystem::path gone = dir.path() / "gone";
  std::filesystem::create_directory(gone);
  const std::string filespec = (dir.path() / "lib").string() + "/*.c";
  std::string shown = filespec.substr(0, filespec.size() - 3) + "A.C";
  for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const bool default_port : {false, true}) {
    support::ProgramRun run(
        gone, {"-c", "rmdir \"$2\" && exec \"$0\" \"$1\"", PRNBAR_BINARY, filespec, gone.string()});
    run.program = "/bin/sh";
    run.environment["PRNBAR_LPT1"] = default_port ? "" : (dir.path() / "out.pcl").string();
    std::filesystem::create_directory(gone);
    const auto result = support::run_prnbar(run);
    if (default_port) {
      EXPECT_EQ(result.status, 2) << result.errors;
      EXPECT_EQ(result.console, banner + support::printer_message);
    } else {
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_EQ(result.console, banner + "Printing....." + shown + CRLF);
      expect_stream(result, dir.read("out.pcl"), {"A.C"});
    }
  }
}

}  // namespace
