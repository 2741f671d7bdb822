// The driver run in-process over a tree held in memory, with the host files wrapped so that a
// test can make a file vanish or the printer fail at a chosen write. The printer port writes to
// a file of a real temporary directory.

#include "driver/run/program_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "driver/run_context.h"
#include "io/console/line_input.h"
#include "platform/dos/int21h_service.h"
#include "platform/terminal/terminal.h"
#include "support/console_texts.h"
#include "support/doubles/memory_tree.h"
#include "support/doubles/recording_files.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/scoped_part.h"
#include "support/scoped_port.h"
#include "support/scoped_tree.h"
#include "support/temp_dir.h"
#include "support/terminal/terminal_double.h"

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
  int run(const char* filespec) { return driver::run_program(context, {filespec}); }

  const std::string before_ = support::today_text();

  std::string printer_stream() const {
    std::ifstream in(output.host("LPT1"), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  support::MemoryTree tree;
  support::ScriptedTerminal terminal;
  // A machine of the test's own over the tree and the terminal, dropped with the test.
  platform::Machine machine{platform::Host{&tree, &terminal, &platform::host_clock()},
                            platform::PrinterTarget{}};
  support::TempDir output;
  support::ScopedPort port{machine.port, output.host("LPT1")};
  support::RecordingFiles files{machine.own_files};
  support::ScopedPart<platform::HostFiles> files_in_force{machine.files, files};
  io::Session io{machine};
  dosservices::DosServices doscalls{machine};
  driver::RunContext context{machine, io, doscalls};
};

// The stream of a listed file of `lines` lines "x", dated `date`: pages of 40 rows under their
// headers, the name centred, and the form feed after the last row. No count may be a multiple of
// 40, which would end on a page break.
std::string listed_file(const std::string& date, const std::string& shown, int lines) {
  const int x = (175 - static_cast<int>(shown.size())) / 2;
  std::string stream = support::header_stream(date, x - 10, shown, x - 12, "1");
  for (int n = 1; n <= lines; ++n) {
    char row[16];
    std::snprintf(row, sizeof row, "%05d  x", n);
    stream += row + CRLF;
    if (n % 40 == 0)
      stream +=
          FF + support::header_stream(date, x - 10, shown, x - 12, std::to_string(n / 40 + 1));
  }
  return stream + FF;
}

std::string lines_of_x(int count) {
  std::string content;
  for (int n = 0; n < count; ++n) content += "x\n";
  return content;
}

// The printer channel hands the host 64 KiB at a time: a failure is found when a block goes out.
constexpr std::size_t block = 65536;

// A first file A.C of `lines` lines "x" after which the first block ends between `from` and `to`
// bytes after the end of its listing (which is at `end`, counted from the set-up on).
struct FirstFile {
  FirstFile(const std::string& date, std::size_t from, std::size_t to) {
    const auto header = [&date](int page) {
      return support::header_stream(date, 76, "A.C", 74, std::to_string(page)).size();
    };
    // The sizes of listed_file(date, "A.C", lines), line by line.
    std::size_t size = support::setup_stream().size() + header(1);
    for (;; ++lines) {
      size += std::string("00001  x\r\n").size();
      end = size + 1;  // the form feed after the last row
      if (lines % 40 != 0 && end + from <= block && block < end + to) break;
      if (lines % 40 == 0) size += 1 + header(lines / 40 + 1);
    }
    EXPECT_EQ(end, support::setup_stream().size() + listed_file(date, "A.C", lines).size());
  }
  int lines = 1;
  std::size_t end = 0;
};

TEST_F(ProgramDriver, FileThatCannotBeOpenedIsReportedAndSkipped) {
  files.fail_source_open("B.C", FileFailure::not_found);
  EXPECT_EQ(run("*.c"), 1);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF +
                                 "  ** ERROR:  Cannot open file->B.C" + CRLF + "Printing.....C.C" +
                                 CRLF);
  // The set-up, one page for A.C and one for C.C, the reset: nothing for B.C.
  const std::string stream = printer_stream();
  bool matched = false;
  for (const std::string& date : {before_, support::today_text()}) {
    const std::string page_a =
        support::header_stream(date, 76, "A.C", 74, "1") + "00001  x" + CRLF + FF;
    const std::string page_c =
        support::header_stream(date, 76, "C.C", 74, "1") + "00001  x" + CRLF + FF;
    matched =
        matched || stream == support::setup_stream() + page_a + page_c + support::job_end_stream;
  }
  EXPECT_TRUE(matched) << stream;
}

TEST_F(ProgramDriver, PrinterFailureInFileTwoOfFiveEndsTheJobThere) {
  const int lines[] = {2001, 4001, 1, 1, 1};
  for (int k = 0; k < 5; ++k) tree.file("f" + std::to_string(k + 1) + ".txt", lines_of_x(lines[k]));
  // A failure at a byte of F2.TXT's rows, in the first block: the job ends when that block goes
  // out, halfway through F2.TXT, and the host has every byte before the failing one.
  const std::size_t failing =
      support::setup_stream().size() + listed_file(before_, "F1.TXT", 2001).size() + 1000;
  ASSERT_LT(failing, block);
  files.fail_writes_from(failing, FileFailure::write_fault);
  EXPECT_EQ(run("f?.txt"), 2);
  EXPECT_EQ(terminal.output,
            banner + "Printing.....F1.TXT" + CRLF + "Printing.....F2.TXT" + CRLF + printer_message);
  bool matched = false;
  for (const std::string& date : {before_, support::today_text()}) {
    const std::string whole = support::setup_stream() + listed_file(date, "F1.TXT", 2001) +
                              listed_file(date, "F2.TXT", 4001);
    matched = matched || files.passed() == whole.substr(0, failing);
  }
  EXPECT_TRUE(matched);
  // Nothing was asked of the host after the block that failed.
  EXPECT_EQ(files.bytes_written(), block);
}

// Several filespecs in one job: a file that cannot be opened is skipped as in one, and a
// printer that fails while the second filespec prints ends the run there, naming no
// later file and sending no reset.
TEST_F(ProgramDriver, TrapsWorkPerFileAcrossFilespecs) {
  files.fail_source_open("A.C", FileFailure::not_found);
  EXPECT_EQ(driver::run_program(context, {"a.c", "c.c"}), 1);
  EXPECT_EQ(terminal.output, banner + "Printing.....a.c" + CRLF +
                                 "  ** ERROR:  Cannot open file->a.c" + CRLF + "Printing.....c.c" +
                                 CRLF);

  terminal.output.clear();
  support::RecordingFiles failing{machine.own_files};
  support::ScopedPart<platform::HostFiles> failing_in_force{machine.files, failing};
  // A.C is as long as it takes for the first block to end in B.C's first row, which fails.
  const std::size_t header = support::header_stream(before_, 76, "B.C", 74, "1").size();
  const FirstFile a(before_, header + 1, header + 10);
  tree.file("a.c", lines_of_x(a.lines));
  failing.fail_writes_from(a.end + header, FileFailure::write_fault);
  EXPECT_EQ(driver::run_program(context, {"a.c", "b.c", "c.c"}), 2);
  EXPECT_EQ(terminal.output,
            banner + "Printing.....a.c" + CRLF + "Printing.....b.c" + CRLF + printer_message);
  EXPECT_EQ(failing.passed().size(), a.end + header);
  EXPECT_EQ(failing.bytes_written(), block);  // no reset after the failing block
}

// Each filespec has its own 256-entry listing and its own line for what it left out,
// which names it; the lines come after the last file.
TEST_F(ProgramDriver, EachFilespecHasItsOwnListingLimit) {
  for (int i = 0; i < 300; ++i) tree.file("big/f" + std::to_string(1000 + i) + ".c", "x\n");
  for (int i = 0; i < 3; ++i) tree.file("small/g" + std::to_string(i) + ".c", "x\n");
  EXPECT_EQ(driver::run_program(context, {"small/*.*", "big/*.*", "small/g1.c", "big/*.c"}), 1);
  std::string expected = banner;
  for (int i = 0; i < 3; ++i) expected += "Printing.....SMALL/G" + std::to_string(i) + ".C" + CRLF;
  for (int i = 0; i < 254; ++i)
    expected += "Printing.....BIG/F" + std::to_string(1000 + i) + ".C" + CRLF;
  expected += "Printing.....small/g1.c" + CRLF;  // named exactly, shown as given
  // *.C matches no dot entry: 256 files.
  for (int i = 0; i < 256; ++i)
    expected += "Printing.....BIG/F" + std::to_string(1000 + i) + ".C" + CRLF;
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
  EXPECT_EQ(terminal.output, banner + "Printing.....readme.txt" + CRLF);
}

// A listing full at 256 entries prints what it has and then says how many matching entries it
// left out; the dot entries and directories take entries too.
TEST_F(ProgramDriver, EntriesPastTheLimitAreCountedAndTold) {
  struct Case {
    const char* what;
    std::function<void(support::MemoryTree&)> fill;
    std::string console;
  };
  std::string printed;
  for (int i = 0; i < 254; ++i)
    printed += "Printing.....F" + std::to_string(1000 + i) + ".C" + CRLF;
  const Case table[] = {
      {"300 files",
       [](support::MemoryTree& t) {
         for (int i = 0; i < 300; ++i) t.file("f" + std::to_string(1000 + i) + ".c", "x\n");
       },
       banner + printed + "46 matching entries were left out (at most 256 are listed)." + CRLF},
      {"255 files",
       [](support::MemoryTree& t) {
         for (int i = 0; i < 255; ++i) t.file("f" + std::to_string(1000 + i) + ".c", "x\n");
       },
       banner + printed + "1 matching entry was left out (at most 256 are listed)." + CRLF},
      {"260 directories and one file after them",
       [](support::MemoryTree& t) {
         for (int i = 0; i < 260; ++i) t.directory("DIR" + std::to_string(1000 + i));
         t.file("ZZZ.C", "x\n");
       },
       banner + CRLF + "No file(s) found." + CRLF + "\x07" + CRLF + CRLF +
           "7 matching entries were left out (at most 256 are listed)." + CRLF},
  };
  for (const Case& c : table) {
    support::MemoryTree fresh;
    support::ScopedTree fresh_in_place(machine, fresh);
    c.fill(fresh);
    terminal.output.clear();
    EXPECT_EQ(run("*.*"), 1) << c.what;
    EXPECT_EQ(terminal.output, c.console) << c.what;
  }
  // 254 files and the two dot entries fill the list exactly: nothing is left out.
  support::MemoryTree exact;
  support::ScopedTree exact_in_place(machine, exact);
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
      {"log10:00.txt", "log10:00.txt"},  // named exactly, shown as given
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
  machine.drive.restart(tree);
  EXPECT_EQ(run("/home/ann/lib/*.c"), 0);
  EXPECT_EQ(terminal.output, banner + "Printing...../HOME/ANN/LIB/A.C" + CRLF);
  terminal.output.clear();
  EXPECT_EQ(run("*.c"), 1);
  EXPECT_EQ(terminal.output, banner + CRLF + "No file(s) found." + CRLF + "\x07" + CRLF + CRLF);
}

// Runs the driver at the prompt of an interactive console whose keyboard has nothing to give,
// so the input ends with error 62, which no trap catches.
int run_at_an_empty_prompt(driver::RunContext& context, support::ScriptedTerminal& terminal) {
  terminal.input_terminal = true;
  terminal.output_terminal = true;
  terminal.later.push_back(platform::Key::character('q'));  // the key that ends the wait
  return driver::run_program(context, {});
}

TEST_F(ProgramDriver, FailureReportOnTheConsoleWaitsForAKey) {
  EXPECT_EQ(run_at_an_empty_prompt(context, terminal), 2);
  const std::string report =
      "Input past end of file in line 0 of module PRNBAR   at address 0002:0000" + CRLF;
  const std::size_t at = terminal.output.find(report);
  ASSERT_NE(at, std::string::npos) << terminal.output;
  EXPECT_EQ(terminal.output.substr(at + report.size()),
            CRLF + "Hit any key to return to system" + CRLF);
  EXPECT_EQ(terminal.pauses, 1);
  EXPECT_TRUE(terminal.keys.empty());
}

// Ctrl+C at the prompt ends the run with status 130, returned like every other status, and the
// printer was never opened.
TEST_F(ProgramDriver, CtrlCAtThePromptIsTheRunsStatus) {
  terminal.redirect_input("a\x03");
  EXPECT_EQ(driver::run_program(context, {}), 130);
  EXPECT_EQ(terminal.output, banner + "Enter filename: *Break*");
  EXPECT_TRUE(files.writes().empty());
}

TEST_F(ProgramDriver, FailureReportWrapsPieceByPieceOnANarrowScreen) {
  terminal.columns = 50;
  EXPECT_EQ(run_at_an_empty_prompt(context, terminal), 2);
  // "PRNBAR" and its two blanks do not fit after "module " at column 44, so they start a line.
  const std::string report =
      "Input past end of file in line 0 of module " + CRLF + "PRNBAR   at address 0002:0000" + CRLF;
  EXPECT_NE(terminal.output.find(report), std::string::npos) << terminal.output;
}

TEST_F(ProgramDriver, PrinterFailureAtTheJobEndAfterAFileThatDidNotOpen) {
  files.fail_source_open("C.C", FileFailure::not_found);
  // The reset fails, in the rest of the stream that the close hands over.
  const std::size_t stream_size = support::setup_stream().size() +
                                  2 * listed_file(before_, "A.C", 1).size() +
                                  support::job_end_stream.size();
  files.fail_writes_from(stream_size - 2, FileFailure::write_fault);
  EXPECT_EQ(run("*.c"), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF +
                                 "Printing.....C.C" + CRLF + "  ** ERROR:  Cannot open file->C.C" +
                                 CRLF + printer_message);
}

// A.C is as long as it takes for the first block to end in B.C's first page header, which fails.
TEST_F(ProgramDriver, PrinterFailureInTheFirstPageHeaderIsAPrinterError) {
  const std::size_t header = support::header_stream(before_, 76, "B.C", 74, "1").size();
  const FirstFile a(before_, 1, header);
  tree.file("a.c", lines_of_x(a.lines));
  files.fail_writes_from(a.end, FileFailure::not_ready);
  EXPECT_EQ(run("*.c"), 2);
  EXPECT_EQ(terminal.output,
            banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF + printer_message);
  EXPECT_EQ(files.passed().size(), a.end);
}

TEST_F(ProgramDriver, ReadFailureEjectsThePageAndGoesOn) {
  files.fail_reads_after(2, FileFailure::other);  // a.c is read to its end; every later read fails
  EXPECT_EQ(run("*.c"), 1);
  EXPECT_EQ(terminal.output, banner + "Printing.....A.C" + CRLF + "Printing.....B.C" + CRLF +
                                 "  ** ERROR:  Error reading file->B.C" + CRLF +
                                 "Printing.....C.C" + CRLF +
                                 "  ** ERROR:  Error reading file->C.C" + CRLF);
  // A.C prints whole; B.C and C.C each get their header and the form feed that ejects it.
  bool matched = false;
  for (const std::string& date : {before_, support::today_text()}) {
    matched = matched || printer_stream() == support::setup_stream() + listed_file(date, "A.C", 1) +
                                                 support::header_stream(date, 76, "B.C", 74, "1") +
                                                 FF +
                                                 support::header_stream(date, 76, "C.C", 74, "1") +
                                                 FF + support::job_end_stream;
  }
  EXPECT_TRUE(matched) << printer_stream();
}

TEST_F(ProgramDriver, CloseFailureAfterAReadErrorIsTrappedAgainWithoutLooping) {
  files.fail_reads_after(0, FileFailure::other);
  files.fail_closes(FileFailure::other);
  // The source close fails under the read-error trap; its handler leads to the end-of-file
  // steps once more, where the channel is already free. The printer's own close at the job
  // end fails as well, and that is a printer error.
  EXPECT_EQ(run("a.c"), 2);
  EXPECT_EQ(terminal.output, banner + "Printing.....a.c" + CRLF +
                                 "  ** ERROR:  Error reading file->a.c" + CRLF +
                                 "  ** ERROR:  Error reading file->a.c" + CRLF + printer_message);
}

// Passes every request to a machine's own service (its drive C:) and changes the tree once, when a
// Find Next reports that the scan has no more files: between the scan and the opens.
class ChangeAfterTheScan : public platform::Interrupts {
 public:
  ChangeAfterTheScan(platform::Machine& machine, std::function<void()> change)
      : machine_(machine), change_(std::move(change)) {}
  void interrupt(std::uint8_t number, platform::Registers& r) override {
    const bool find_next = r.ax >> 8 == 0x4F;
    machine_.dos.interrupt(number, r);
    if (find_next && (r.flags & platform::carry_flag) && change_) std::exchange(change_, nullptr)();
  }

 private:
  platform::Machine& machine_;
  std::function<void()> change_;
};

// The names a scan listed open the files the scan saw, however the directory changes before
// the opens, and a name whose file is gone is reported under that name.
TEST_F(ProgramDriver, TheFilesTheScanListedAreTheFilesPrinted) {
  struct Case {
    const char* what;
    std::function<void(support::MemoryTree&)> change;
    std::string console;
    std::vector<std::pair<std::string, std::string>> pages;  // name, its one row
    int status;
  };
  const std::string listed_two = "Printing.....LONGFI~1.CPP" + CRLF;
  const std::string listed_three = "Printing.....LONGFI~2.CPP" + CRLF;
  const std::string lost = "  ** ERROR:  Cannot open file->LONGFI~1.CPP" + CRLF;
  const Case table[] = {
      {"a file created before the first in byte order",
       [](support::MemoryTree& t) { t.file("LongFileName1.cpp", "one\n"); },
       banner + listed_two + listed_three,
       {{"LONGFI~1.CPP", "two"}, {"LONGFI~2.CPP", "three"}},
       0},
      {"the first file deleted",
       [](support::MemoryTree& t) { t.remove("LongFileName2.cpp"); },
       banner + listed_two + lost + listed_three,
       {{"LONGFI~2.CPP", "three"}},
       1},
      {"the first file deleted and a new one created",
       [](support::MemoryTree& t) {
         t.remove("LongFileName2.cpp");
         t.file("LongFileName1.cpp", "one\n");
       },
       banner + listed_two + lost + listed_three,
       {{"LONGFI~2.CPP", "three"}},
       1},
  };
  for (const Case& c : table) {
    support::MemoryTree fresh;
    support::ScopedTree fresh_in_place(machine,
                                       fresh);  // a tree of its own, and the drive afresh over it
    fresh.file("LongFileName2.cpp", "two\n");
    fresh.file("LongFileName3.cpp", "three\n");
    ChangeAfterTheScan dos(machine, [&] { c.change(fresh); });
    support::ScopedPart<platform::Interrupts> dos_in_force(machine.interrupts, dos);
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

// A run reads each directory once, however many names and wildcards it is given there: the
// names a shell's wildcard gives, case twins named exactly, a DOS name, and wildcards. Each
// name prints its own file; a name spelled exactly shows as given, the others as DOS names.
TEST_F(ProgramDriver, ARunReadsEachDirectoryOnce) {
  tree.file("Foo.cpp", "F\n");
  tree.file("foo.cpp", "f\n");
  tree.file("sub/s.c", "s\n");
  tree.directory_reads.clear();
  const std::vector<std::string> arguments = {"a.c",     "b.c", "c.c",   "Foo.cpp", "foo.cpp",
                                              "FOO.CPP", "*.c", "*.cpp", "sub/s.c", "SUB/*.C"};
  EXPECT_EQ(driver::run_program(context, arguments), 0);
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"a.c", "x"},       {"b.c", "x"},     {"c.c", "x"},    {"Foo.cpp", "F"}, {"foo.cpp", "f"},
      {"FOO.CPP", "F"},   {"A.C", "x"},     {"B.C", "x"},    {"C.C", "x"},     {"FOO.CPP", "F"},
      {"FOO~1.CPP", "f"}, {"sub/s.c", "s"}, {"SUB/S.C", "s"}};
  std::string console = banner;
  for (const auto& [shown, row] : pages) console += "Printing....." + shown + CRLF;
  EXPECT_EQ(terminal.output, console);
  EXPECT_EQ(tree.directory_reads, (std::vector<std::string>{tree.host(""), tree.host("sub")}));
  bool matched = false;
  for (const std::string& date : {before_, support::today_text()}) {
    std::string expected = support::setup_stream();
    for (const auto& [shown, row] : pages) {
      // The header shows the name without the directory a DOS name was found in.
      const std::string name = shown == "SUB/S.C" ? "S.C" : shown;
      const int x = (175 - static_cast<int>(name.size())) / 2;
      expected +=
          support::header_stream(date, x - 10, name, x - 12, "1") + "00001  " + row + CRLF + FF;
    }
    matched = matched || printer_stream() == expected + support::job_end_stream;
  }
  EXPECT_TRUE(matched) << printer_stream();
}

// "-" reads standard input as one more file, in its place among the others.
TEST_F(ProgramDriver, StandardInputIsAFileInItsPlace) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string input = "one\ttab\n\x0ctwo\n";
  ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(ends[1]);
  machine.host.standard_input = ends[0];
  EXPECT_EQ(driver::run_program(context, {"a.c", "-", "b.c"}), 0);
  close(ends[0]);
  EXPECT_EQ(terminal.output, banner + "Printing.....a.c" + CRLF + "Printing.....(standard input)" +
                                 CRLF + "Printing.....b.c" + CRLF);
  EXPECT_EQ(files.source_names(), (std::vector<std::string>{"A.C", "-", "B.C"}));
  bool matched = false;
  for (const std::string& date : {before_, support::today_text()}) {
    const auto header = [&](const std::string& name, const char* page) {
      const int x = (175 - static_cast<int>(name.size())) / 2;
      return support::header_stream(date, x - 10, name, x - 12, page);
    };
    const std::string expected = support::setup_stream() + header("a.c", "1") + "00001  x" + CRLF +
                                 FF + header("(standard input)", "1") + "00001  one     tab" +
                                 CRLF + "00002  " + CRLF + FF + header("(standard input)", "2") +
                                 "       two" + CRLF + FF + header("b.c", "1") + "00001  x" + CRLF +
                                 FF + support::job_end_stream;
    matched = matched || printer_stream() == expected;
  }
  EXPECT_TRUE(matched) << printer_stream();
}

// Standard input can be read once: named twice, the run does nothing and fails.
TEST_F(ProgramDriver, StandardInputNamedTwiceIsRefusedBeforeTheBanner) {
  EXPECT_EQ(driver::run_program(context, {"-", "a.c", "-"}), 2);
  EXPECT_EQ(terminal.output, "");
  EXPECT_EQ(files.source_names(), std::vector<std::string>{});
  EXPECT_FALSE(output.exists("LPT1"));
}

}  // namespace
