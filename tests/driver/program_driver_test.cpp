// The driver run in-process over a real temporary directory, with the host files wrapped so that
// a test can make a file vanish or the printer fail at a chosen write.

#include "driver/program_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "io/line_input.h"
#include "platform/program_arguments.h"
#include "support/pcl_stream.h"
#include "support/recording_files.h"
#include "support/temp_tree.h"
#include "support/terminal_double.h"

namespace {

using support::CRLF;
using support::FF;
using FileFailure = platform::FileFailure;

const std::string banner = CRLF + "PRNBAR" + CRLF + "Laser Printer Program Listing Utility" + CRLF + CRLF;
const std::string printer_message = CRLF + "ERROR:  Printer not responding." + CRLF + CRLF;

class ProgramDriver : public ::testing::Test {
 protected:
  ProgramDriver() {
    terminal.input_terminal = false;
    terminal.output_terminal = false;
    for (const char* name : {"a.c", "b.c", "c.c"}) tree.file(name, "x\n");
  }

  // Runs the driver with `filespec` as the command tail; returns the exit status.
  int run(const char* filespec) {
    const char* argv[] = {"prnbar", filespec};
    platform::set_program_arguments(2, argv);
    try {
      return driver::run_program();
    } catch (const io::EndOfRun& end) {
      return end.status;
    }
  }

  std::string printer_stream() const {
    std::ifstream in(tree.root() / "LPT1", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  test_support::TempTree tree;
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
  // Set-up, one page for A.C and one for C.C (8 header writes, a row, a form feed), the reset.
  const auto& writes = files.writes();
  ASSERT_EQ(writes.size(), 52u + 10 + 10 + 1);
  EXPECT_NE(writes[52 + 5].find("A.C"), std::string::npos);
  EXPECT_NE(writes[62 + 5].find("C.C"), std::string::npos);
  EXPECT_EQ(writes.back(), support::job_end_stream);
  EXPECT_EQ(printer_stream().size(), [&] {
    std::size_t size = 0;
    for (const auto& write : writes) size += write.size();
    return size;
  }());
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

}  // namespace
