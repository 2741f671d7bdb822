// The printer stream, or its PDF, on standard output: the console then goes to standard error,
// so that the two never mix, and a terminal there is refused before anything is printed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/one_line_jobs.h"
#include "support/runs/port_streams.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"
#include "support/terminal/terminal_pty.h"

namespace {

using support::CRLF;
using support::Names;
using support::names_in;

// The console, on standard error, then the job's summary there.
const std::string printed_a =
    support::console_banner + "Printing.....A.C" + CRLF + "prnbar: 1 page, 1 file\n";

// prnbar run by /bin/sh with `script`, in which "$0" is prnbar.
support::ProgramResult shell(const support::TempDir& dir, const std::string& script,
                             const std::map<std::string, std::string>& environment = {}) {
  support::ProgramRun run(dir.path(), {"-c", script, PRNBAR_BINARY});
  run.program = "/bin/sh";
  run.environment = environment;
  return support::run_prnbar(run);
}

TEST(StandardOutput, TheStreamGoesThereAndTheConsoleToStandardError) {
  struct Case {
    const char* script;
    std::map<std::string, std::string> environment;
  };
  const Case table[] = {
      {"exec \"$0\" -o - A.C", {}},
      {"exec \"$0\" --output=- A.C", {}},
      {"exec \"$0\" A.C", {{"PRNBAR_LPT1", "-"}}},
      {"exec \"$0\" -o scratch/out A.C", {}},  // a link to /proc/self/fd/1, as /dev/stdout is
      {"\"$0\" -o - A.C > listing.pcl; cat listing.pcl", {}},
  };
  for (const Case& c : table) {
    const support::TempDir dir;
    dir.file("A.C", "x\n");
    dir.directory("scratch");
    std::filesystem::create_symlink("/proc/self/fd/1", dir.path() / "scratch/out");
    const support::ProgramResult result = shell(dir, c.script, c.environment);
    EXPECT_EQ(result.status, 0) << c.script << result.errors;
    EXPECT_TRUE(support::is_one_line_job(result, result.console, {"A.C"}))
        << c.script << result.console;
    EXPECT_EQ(result.errors, printed_a) << c.script;
    EXPECT_EQ(names_in(dir.path() / "scratch"), Names{"out"}) << c.script;
    const bool redirected = std::string(c.script).find("listing.pcl") != std::string::npos;
    EXPECT_EQ(names_in(dir.path()),
              (redirected ? Names{"A.C", "listing.pcl", "scratch"} : Names{"A.C", "scratch"}))
        << c.script;
  }
}

// The file that standard output writes is the port's own: a wildcard never lists it, so a job
// never reads what it writes.
TEST(StandardOutput, ARedirectedStandardOutputIsNoSource) {
  const support::TempDir dir;
  dir.file("A.C", "x\n");
  dir.file("LISTING.PCL", "");
  const support::ProgramResult result = shell(dir, "exec \"$0\" -o - '*.*' >> LISTING.PCL");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, printed_a);
  const std::string stream = dir.read("LISTING.PCL");
  EXPECT_TRUE(support::is_one_line_job(result, stream, {"A.C"})) << stream;
}

// From a pipe to a pipe: the source on standard input, the PDF read back from standard output.
TEST(StandardOutput, ThePdfGoesThereAsItIsDrawn) {
  for (const char* target : {"pdf:-", "pdf:a4:-", "pdf:letter:-"}) {
    for (const std::string source : {"A.C", "-"}) {
      const support::TempDir dir;
      dir.file("A.C", "int alpha_value;\n");
      // A run that lists A.C reads no standard input and may end before printf writes: the
      // write then fails, and printf's complaint is no failure of the run.
      const support::ProgramResult result =
          shell(dir, "printf 'int alpha_value;\\n' 2>/dev/null | \"$0\" -o " + std::string(target) +
                         " " + source + " | pdftotext - -; echo \"status $?\" >&2");
      EXPECT_NE(result.console.find("00001  int alpha_value;"), std::string::npos)
          << target << result.console;
      const std::string shown = source == "-" ? "(standard input)" : source;
      EXPECT_EQ(result.errors, support::console_banner + "Printing....." + shown + CRLF +
                                   "prnbar: 1 page, 1 file\nstatus 0\n")
          << target;
      EXPECT_EQ(names_in(dir.path()), Names{"A.C"}) << target;  // no spool or work file left here
    }
  }
}

// A reader that has gone, and a device that takes nothing, are a printer that fails.
TEST(StandardOutput, AStandardOutputThatFailsIsAPrinterFailure) {
  const support::TempDir dir;
  dir.file("A.C", "x\n");
  ASSERT_EQ(::mkfifo(dir.host("ready").c_str(), 0600), 0);
  for (const std::string& script : {
           // The reader closes its end, then lets prnbar start.
           std::string("{ read go < ready; \"$0\" -o - A.C; echo \"status $?\" >&2; } | "
                       "{ exec 0<&-; echo go > ready; }"),
           std::string("\"$0\" -o - A.C > /dev/full; echo \"status $?\" >&2"),
       }) {
    const support::ProgramResult result = shell(dir, script);
    EXPECT_EQ(result.errors.find(support::console_banner), 0u) << script << result.errors;
    EXPECT_NE(result.errors.find(support::printer_message), std::string::npos)
        << script << result.errors;
    EXPECT_NE(result.errors.find("status 2\n"), std::string::npos) << script << result.errors;
    const std::string reason =
        script.find("full") != std::string::npos ? "No space left on device" : "Broken pipe";
    EXPECT_NE(result.errors.find("prnbar: standard output: " + reason + "\n"), std::string::npos)
        << result.errors;
  }
}

// A terminal on standard output takes no printer stream: the run says so on standard error and
// ends before anything is printed or shown.
TEST(StandardOutput, ATerminalIsRefused) {
  const support::TempDir dir;
  dir.file("A.C", "x\n");
  dir.directory("scratch");
  std::filesystem::create_symlink("/proc/self/fd/1", dir.path() / "scratch/out");
  for (const std::string target : {"-", "pdf:-", "scratch/out"}) {
    support::PtyChild child(80, [&] {
      const std::string command = "cd '" + dir.host("") + "' && '" + PRNBAR_BINARY + "' -o " +
                                  target + " A.C 2> errors; echo $? > status";
      std::system(command.c_str());
      return std::string("done");
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.answer(), "done");
    EXPECT_EQ(child.wait_exit(), 0);
    EXPECT_EQ(child.output(), "") << target;
    EXPECT_EQ(dir.read("status"), "2\n") << target;
    EXPECT_EQ(dir.read("errors"),
              "prnbar: standard output: a terminal takes no printer stream; redirect it to a file "
              "or a pipe\n")
        << target;
    EXPECT_EQ(names_in(dir.path()), (Names{"A.C", "errors", "scratch", "status"})) << target;
  }
}

}  // namespace
