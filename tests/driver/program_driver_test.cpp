// The driver run in-process over a tree held in memory, with the host files wrapped so that a
// test can make a file vanish or the printer fail at a chosen write. The printer port writes to
// a file of a real temporary directory.

#include "driver/program_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "io/line_input.h"
#include "platform/interrupts.h"
#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/program_run.h"
#include "support/memory_tree.h"
#include "support/recording_files.h"
#include "support/temp_tree.h"
#include "support/terminal_double.h"

namespace {

using support::CRLF;
using support::FF;
using FileFailure = platform::FileFailure;

const std::string& banner = support::console_banner;
using support::printer_message;

class ProgramDriver : public ::testing::Test {
 protected:
  ProgramDriver() {
    terminal.input_terminal = false;
    terminal.output_terminal = false;
    for (const char* name : {"a.c", "b.c", "c.c"}) tree.file(name, "x\n");
  }

  // Runs the driver with `filespec` as the only file argument; returns the exit status.
  int run(const char* filespec) { return driver::run_program({filespec}); }

  const std::string before_ = support::today_text();

  std::string printer_stream() const {
    std::ifstream in(output.host("LPT1"), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  test_support::MemoryTree tree;
  test_support::TempDirectory output;
  test_support::ScopedEnv port{"PRNBAR_LPT1", output.host("LPT1").c_str()};
  terminal_double::ScriptedTerminal terminal;
  terminal_double::InstalledTerminal terminal_in_force{terminal};
  test_support::RecordingFiles files;
  platform::ScopedHostFiles files_in_force{files};
};

TEST_F(ProgramDriver, FileThatCannotBeOpenedIsReportedAndSkipped) {
  files.fail_source_open("B.C", FileFailure::not_found);
  EXPECT_EQ(run("*.c"), 1);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF +
                                 "  ** ERROR:  Cannot open file->B.C" + CRLF + "Printing.....C.C" + CRLF);
  // The set-up, one page for A.C and one for C.C, the reset: nothing for B.C.
  const std::string stream = printer_stream();
  bool matched = false;
  for (const std::string& date : {before_, support::today_text()}) {
    const std::string page_a = support::header_stream(date, 76, "A.C", 74, "1") + "00001  x" + CRLF + FF;
    const std::string page_c = support::header_stream(date, 76, "C.C", 74, "1") + "00001  x" + CRLF + FF;
    matched = matched || stream == support::setup_stream() + page_a + page_c + support::job_end_stream;
  }
  EXPECT_TRUE(matched) << stream;
}

TEST_F(ProgramDriver, PrinterFailureInFileTwoOfFiveEndsTheJobThere) {
  for (const char* name : {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt"})
    tree.file(name, "1\n2\n3\n4\n5\n");
  const std::size_t passing = 52 + (8 + 5 + 1) + 8 + 2;  // set-up, F1.TXT, two rows of F2.TXT
  files.fail_writes_after(passing, FileFailure::write_fault);
  EXPECT_EQ(run("f?.txt"), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....F1.TXT" + CRLF + "Printing.....F2.TXT" + CRLF +
                                 printer_message);
  const auto& writes = files.writes();
  ASSERT_EQ(writes.size(), passing + 1);  // the failing row was the last request
  EXPECT_EQ(writes.back(), "00003  3" + CRLF);
  for (std::size_t i = support::setup_writes.size(); i < writes.size(); ++i)
    EXPECT_NE(writes[i], support::job_end_stream) << i;
}

// Several specifications in one job: a file that cannot be opened is skipped as in one, and a
// printer that fails while the second specification prints ends the run there, naming no
// later file and sending no reset.
TEST_F(ProgramDriver, TrapsWorkPerFileAcrossSpecifications) {
  files.fail_source_open("A.C", FileFailure::not_found);
  EXPECT_EQ(driver::run_program({"a.c", "c.c"}), 1);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "  ** ERROR:  Cannot open file->A.C" + CRLF +
                                 "Printing.....C.C" + CRLF);

  terminal.output.clear();
  test_support::RecordingFiles failing;
  platform::ScopedHostFiles failing_in_force{failing};
  failing.fail_writes_after(52 + (8 + 1 + 1) + 8, FileFailure::write_fault);  // in B.C's first row
  EXPECT_EQ(driver::run_program({"a.c", "b.c", "c.c"}), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF + printer_message);
  ASSERT_EQ(failing.writes().size(), 52u + 10 + 9);
  EXPECT_EQ(failing.writes().back(), "00001  x" + CRLF);
}

// Each specification has its own 256-entry listing and its own line for what it left out,
// which names it; the lines come after the last file.
TEST_F(ProgramDriver, EachSpecificationHasItsOwnListingLimit) {
  for (int i = 0; i < 300; ++i) tree.file("big/f" + std::to_string(1000 + i) + ".c", "x\n");
  for (int i = 0; i < 3; ++i) tree.file("small/g" + std::to_string(i) + ".c", "x\n");
  EXPECT_EQ(driver::run_program({"small/*.*", "big/*.*", "small/g1.c", "big/*.c"}), 1);
  std::string expected = banner;
  for (int i = 0; i < 3; ++i) expected += "Printing.....SMALL/G" + std::to_string(i) + ".C" + CRLF;
  for (int i = 0; i < 254; ++i) expected += "Printing.....BIG/F" + std::to_string(1000 + i) + ".C" + CRLF;
  expected += "Printing.....SMALL/G1.C" + CRLF;
  // *.C matches no dot entry: 256 files.
  for (int i = 0; i < 256; ++i) expected += "Printing.....BIG/F" + std::to_string(1000 + i) + ".C" + CRLF;
  expected += "46 matching entries of BIG/*.* were left out (at most 256 are listed)." + CRLF +
              "44 matching entries of BIG/*.C were left out (at most 256 are listed)." + CRLF;
  EXPECT_EQ(terminal.output, expected);
  // One set-up and one reset for the whole run.
  const std::string stream = printer_stream();
  EXPECT_EQ(stream.substr(0, support::setup_stream().size()), support::setup_stream());
  EXPECT_EQ(stream.find(support::setup_stream(), 1), std::string::npos);
  EXPECT_EQ(stream.substr(stream.size() - 3), support::FF + support::job_end_stream);
}

// Of files whose names differ only in case, a name without wildcards prints the one it names.
TEST_F(ProgramDriver, ANameWithoutWildcardsPrintsOneFile) {
  for (const char* name : {"README.TXT", "Readme.txt", "readme.txt"}) tree.file(name, "x\n");
  EXPECT_EQ(run("readme.txt"), 0);
  EXPECT_EQ(terminal.output, banner + "Printing.....README.TXT" + CRLF);
}

// A listing full at 256 entries prints what it has and then says how many matching entries it
// left out; the dot entries and directories take entries too.
TEST_F(ProgramDriver, EntriesPastTheLimitAreCountedAndTold) {
  struct Case {
    const char* what;
    std::function<void(test_support::MemoryTree&)> fill;
    std::string console;
  };
  std::string printed;
  for (int i = 0; i < 254; ++i) printed += "Printing.....F" + std::to_string(1000 + i) + ".C" + CRLF;
  const Case table[] = {
      {"300 files",
       [](test_support::MemoryTree& t) {
         for (int i = 0; i < 300; ++i) t.file("f" + std::to_string(1000 + i) + ".c", "x\n");
       },
       banner + printed + "46 matching entries were left out (at most 256 are listed)." + CRLF},
      {"255 files",
       [](test_support::MemoryTree& t) {
         for (int i = 0; i < 255; ++i) t.file("f" + std::to_string(1000 + i) + ".c", "x\n");
       },
       banner + printed + "1 matching entry was left out (at most 256 are listed)." + CRLF},
      {"260 directories and one file after them",
       [](test_support::MemoryTree& t) {
         for (int i = 0; i < 260; ++i) t.directory("DIR" + std::to_string(1000 + i));
         t.file("ZZZ.C", "x\n");
       },
       banner + CRLF + "No file(s) found." + CRLF + "\x07" + CRLF + CRLF +
           "7 matching entries were left out (at most 256 are listed)." + CRLF},
  };
  for (const Case& c : table) {
    test_support::MemoryTree fresh;
    c.fill(fresh);
    terminal.output.clear();
    EXPECT_EQ(run("*.*"), 1) << c.what;
    EXPECT_EQ(terminal.output, c.console) << c.what;
  }
  // 254 files and the two dot entries fill the list exactly: nothing is left out.
  test_support::MemoryTree exact;
  for (int i = 0; i < 254; ++i) exact.file("f" + std::to_string(1000 + i) + ".c", "x\n");
  terminal.output.clear();
  EXPECT_EQ(run("*.*"), 0);
  EXPECT_EQ(terminal.output, banner + printed);
}

// Host names typed in full print, whatever bytes they hold that a DOS name cannot; a control
// byte shows as '?' on the console.
TEST_F(ProgramDriver, HostNamesTypedInFullPrint) {
  tree.file("c++/a.c", "x\n");
  tree.file("a;b/b.c", "x\n");
  tree.file("dir:x/c.c", "x\n");
  tree.file("log10:00.txt", "x\n");
  tree.file("D\x1b[31mir/f.c", "x\n");
  const std::pair<const char*, const char*> table[] = {
      {"c++/*.*", "C++/A.C"},
      {"a;b/*.c", "A;B/B.C"},
      {"dir:x/*.c", "DIR:X/C.C"},
      {"log10:00.txt", "LOG10_~1.TXT"},
      {"D\x1b[31mir/*.c", "D?[31MIR/F.C"},
  };
  for (const auto& [filespec, shown] : table) {
    terminal.output.clear();
    EXPECT_EQ(run(filespec), 0) << filespec;
    EXPECT_EQ(terminal.output, banner + "Printing....." + shown + CRLF) << filespec;
  }
}

// With the current directory gone, absolute names still list and print; a relative one finds
// nothing, since only it needs the current directory.
TEST_F(ProgramDriver, AbsoluteNamesNeedNoCurrentDirectory) {
  tree.file("/home/ann/lib/a.c", "x\n");
  tree.remove_working_directory();
  EXPECT_EQ(run("/home/ann/lib/*.c"), 0);
  EXPECT_EQ(terminal.output, banner + "Printing...../HOME/ANN/LIB/A.C" + CRLF);
  terminal.output.clear();
  EXPECT_EQ(run("*.c"), 1);
  EXPECT_EQ(terminal.output, banner + CRLF + "No file(s) found." + CRLF + "\x07" + CRLF + CRLF);
}

// Runs the driver at the prompt of an interactive console whose keyboard has nothing to give,
// so the input ends with error 62, which no trap catches.
int run_at_an_empty_prompt(terminal_double::ScriptedTerminal& terminal) {
  terminal.input_terminal = true;
  terminal.output_terminal = true;
  terminal.later.push_back(platform::Key::character('q'));  // the key that ends the wait
  return driver::run_program({});
}

TEST_F(ProgramDriver, FailureReportOnTheConsoleWaitsForAKey) {
  EXPECT_EQ(run_at_an_empty_prompt(terminal), 2);
  const std::string report = "Input past end of file in line 0 of module PRNBAR   at address 0002:0000" + CRLF;
  const std::size_t at = terminal.output.find(report);
  ASSERT_NE(at, std::string::npos) << terminal.output;
  EXPECT_EQ(terminal.output.substr(at + report.size()), CRLF + "Hit any key to return to system" + CRLF);
  EXPECT_EQ(terminal.pauses, 1);
  EXPECT_TRUE(terminal.keys.empty());
}

// Ctrl+C at the prompt ends the run with status 130, returned like every other status, and the
// printer was never opened.
TEST_F(ProgramDriver, CtrlCAtThePromptIsTheRunsStatus) {
  terminal.redirect_input("a\x03");
  EXPECT_EQ(driver::run_program({}), 130);
  EXPECT_EQ(terminal.output, banner + "Enter filename: *Break*");
  EXPECT_TRUE(files.writes().empty());
}

TEST_F(ProgramDriver, FailureReportWrapsPieceByPieceOnANarrowScreen) {
  terminal.columns = 50;
  EXPECT_EQ(run_at_an_empty_prompt(terminal), 2);
  // "PRNBAR" and its two blanks do not fit after "module " at column 44, so they start a line.
  const std::string report = "Input past end of file in line 0 of module " + CRLF +
                             "PRNBAR   at address 0002:0000" + CRLF;
  EXPECT_NE(terminal.output.find(report), std::string::npos) << terminal.output;
}

TEST_F(ProgramDriver, PrinterFailureAtTheJobEndAfterAFileThatDidNotOpen) {
  files.fail_source_open("C.C", FileFailure::not_found);
  files.fail_writes_after(52 + 10 + 10, FileFailure::write_fault);  // the reset fails
  EXPECT_EQ(run("*.c"), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF +
                                 "Printing.....C.C" + CRLF + "  ** ERROR:  Cannot open file->C.C" +
                                 CRLF + printer_message);
}

TEST_F(ProgramDriver, PrinterFailureInTheFirstPageHeaderIsAPrinterError) {
  files.fail_writes_after(52, FileFailure::not_ready);
  EXPECT_EQ(run("*.c"), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + printer_message);
}

TEST_F(ProgramDriver, ReadFailureEjectsThePageAndGoesOn) {
  files.fail_reads_after(2, FileFailure::other);  // a.c is read to its end; every later read fails
  EXPECT_EQ(run("*.c"), 1);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF +
                                 "  ** ERROR:  Error reading file->B.C" + CRLF + "Printing.....C.C" +
                                 CRLF + "  ** ERROR:  Error reading file->C.C" + CRLF);
  // A.C prints whole; B.C and C.C each get their header and the form feed that ejects it.
  const auto& writes = files.writes();
  ASSERT_EQ(writes.size(), 52u + 10 + 9 + 9 + 1);
  EXPECT_EQ(writes[52 + 10 + 8], FF);
  EXPECT_EQ(writes[52 + 10 + 9 + 8], FF);
}

TEST_F(ProgramDriver, CloseFailureAfterAReadErrorIsTrappedAgainWithoutLooping) {
  files.fail_reads_after(0, FileFailure::other);
  files.fail_closes(FileFailure::other);
  // The source close fails under the read-error trap; its handler leads to the end-of-file
  // steps once more, where the channel is already free. The printer's own close at the job
  // end fails as well, and that is a printer error.
  EXPECT_EQ(run("a.c"), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF +
                                 "  ** ERROR:  Error reading file->A.C" + CRLF +
                                 "  ** ERROR:  Error reading file->A.C" + CRLF + printer_message);
}

// Passes every request to the host's drive C: and changes the tree once, when a Find Next
// reports that the scan has no more files: between the scan and the opens.
class ChangeAfterTheScan : public platform::Interrupts {
 public:
  explicit ChangeAfterTheScan(std::function<void()> change) : change_(std::move(change)) {}
  void interrupt(std::uint8_t number, platform::Registers& r) override {
    const bool find_next = r.ax >> 8 == 0x4F;
    platform::host_interrupts().interrupt(number, r);
    if (find_next && (r.flags & platform::carry_flag) && change_) std::exchange(change_, nullptr)();
  }

 private:
  std::function<void()> change_;
};

// The names a scan listed open the files the scan saw, however the directory changes before
// the opens, and a name whose file is gone is reported under that name.
TEST_F(ProgramDriver, TheFilesTheScanListedAreTheFilesPrinted) {
  struct Case {
    const char* what;
    std::function<void(test_support::MemoryTree&)> change;
    std::string console;
    std::vector<std::pair<std::string, std::string>> pages;  // name, its one row
    int status;
  };
  const std::string listed_two = "Printing.....LONGFI~1.CPP" + CRLF;
  const std::string listed_three = "Printing.....LONGFI~2.CPP" + CRLF;
  const std::string lost = "  ** ERROR:  Cannot open file->LONGFI~1.CPP" + CRLF;
  const Case table[] = {
      {"a file created before the first in byte order",
       [](test_support::MemoryTree& t) { t.file("LongFileName1.cpp", "one\n"); },
       banner + listed_two + listed_three,
       {{"LONGFI~1.CPP", "two"}, {"LONGFI~2.CPP", "three"}},
       0},
      {"the first file deleted",
       [](test_support::MemoryTree& t) { t.remove("LongFileName2.cpp"); },
       banner + listed_two + lost + listed_three,
       {{"LONGFI~2.CPP", "three"}},
       1},
      {"the first file deleted and a new one created",
       [](test_support::MemoryTree& t) {
         t.remove("LongFileName2.cpp");
         t.file("LongFileName1.cpp", "one\n");
       },
       banner + listed_two + lost + listed_three,
       {{"LONGFI~2.CPP", "three"}},
       1},
  };
  for (const Case& c : table) {
    test_support::MemoryTree fresh;  // a tree of its own, and the drive afresh over it
    fresh.file("LongFileName2.cpp", "two\n");
    fresh.file("LongFileName3.cpp", "three\n");
    ChangeAfterTheScan dos([&] { c.change(fresh); });
    platform::ScopedInterrupts dos_in_force(dos);
    terminal.output.clear();
    const std::string before = support::today_text();
    EXPECT_EQ(run("*.cpp"), c.status) << c.what;
    EXPECT_EQ(terminal.output, c.console) << c.what;
    bool matched = false;
    for (const std::string& date : {before, support::today_text()}) {
      std::string expected = support::setup_stream();
      for (const auto& [name, row] : c.pages) {
        expected += support::header_stream(date, 71, name, 69, "1") + "00001  " + row + CRLF + FF;
      }
      matched = matched || printer_stream() == expected + support::job_end_stream;
    }
    EXPECT_TRUE(matched) << c.what << "\n" << printer_stream();
  }
}

}  // namespace
