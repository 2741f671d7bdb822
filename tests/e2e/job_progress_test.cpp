// What a long job tells on standard error, run as a user runs it: on a terminal, a line that
// shows how far the listing and the PDF's drawing are, rewritten in place and erased at the end;
// then, on a terminal or not, a summary of what the job made. None of it reaches the console's
// standard output. PRNBAR_PROGRESS_DELAY=0 stands for a job that has run past its first second.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"
#include "support/terminal/terminal_pty.h"

namespace {

using support::CRLF;

// A source of 120 numbered lines: three pages.
std::string three_pages() {
  std::string source;
  for (int n = 1; n <= 120; ++n) source += "int line_" + std::to_string(n) + ";\n";
  return source;
}

struct TerminalRun {
  int status = -1;
  std::string errors;   // what standard error, the terminal, showed
  std::string console;  // standard output, a file
};

// prnbar with `arguments` in `dir`, its standard error a terminal, its standard output a file.
TerminalRun run_on_terminal(const support::TempDir& dir,
                            const std::vector<std::string>& arguments) {
  const std::string console = (dir.path() / "console.out").string();
  support::PtyChild child(80, [&]() -> std::string {
    if (chdir(dir.path().c_str()) != 0) return "no directory";
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0) return "no console file";
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0) return "no input";
    setenv("PRNBAR_PROGRESS_DELAY", "0", 1);
    setenv("PAPERSIZE", "letter", 1);
    unsetenv("PRNBAR_LPT1");
    std::vector<char*> argv{const_cast<char*>(PRNBAR_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(PRNBAR_BINARY, argv.data());
    return "cannot run prnbar";
  });
  TerminalRun run;
  if (!child.started()) return run;
  const std::string answer = child.answer();  // empty: prnbar ran
  const int status = child.wait_exit();
  run.status = answer.empty() && status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = child.output();
  run.console = dir.read("console.out");
  return run;
}

TEST(JobProgress, ALongJobShowsHowFarItIsAndErasesTheLineAtItsEnd) {
  support::TempDir dir;
  dir.file("big.c", three_pages());
  const TerminalRun run = run_on_terminal(dir, {"-o", "out.pdf", "big.c"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // The listing's line names the file and counts its pages; the drawing's counts against all.
  EXPECT_NE(run.errors.find("\r\x1b[KListing big.c: 0 pages made"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("\r\x1b[KDrawing the PDF: page 1 of 3"), std::string::npos)
      << run.errors;
  // The line is erased, and the summary is the one line left: the terminal ends it with CR LF.
  const std::string summary = "\r\x1b[Kprnbar: 3 pages, 1 file in out.pdf\r\n";
  ASSERT_TRUE(run.errors.ends_with(summary)) << testing::PrintToString(run.errors);
  EXPECT_EQ(run.console, support::console_banner + "Printing.....big.c" + CRLF);
  EXPECT_EQ(run.console.find('\x1b'), std::string::npos);
}

TEST(JobProgress, QuietRunsShowNeitherLineNorSummary) {
  support::TempDir dir;
  dir.file("big.c", three_pages());
  const TerminalRun run = run_on_terminal(dir, {"-q", "-o", "out.pdf", "big.c"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  EXPECT_TRUE(dir.exists("out.pdf"));
}

// Standard error a pipe: the summary alone, whatever the delay; the printer stream holds none of
// it.
TEST(JobProgress, WithoutATerminalOnlyTheSummaryIsWritten) {
  support::TempDir dir;
  dir.file("big.c", three_pages());
  dir.file("a.c", "int a;\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string summary;
  };
  for (const Case& c :
       {Case{{"-o", "out.pdf", "big.c", "a.c"}, "prnbar: 4 pages, 2 files in out.pdf\n"},
        Case{{"big.c"}, "prnbar: 3 pages, 1 file\n"}}) {
    support::ProgramRun run(dir.path(), c.arguments);
    run.environment["PRNBAR_PROGRESS_DELAY"] = "0";
    run.environment["PRNBAR_LPT1"] = "";
    run.environment["PAPERSIZE"] = "letter";
    const support::ProgramResult result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, c.summary);
  }
  EXPECT_EQ(dir.read("LPT1").find("pages"), std::string::npos);
}

}  // namespace
