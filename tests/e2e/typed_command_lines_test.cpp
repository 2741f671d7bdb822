// Command lines as a Unix user types them, with the built program: several files, options
// among them, and the answers to --help and --version.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/one_line_jobs.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;

const std::string& banner = support::console_banner;
// After an unknown option, standard error must hold exactly this text behind the complaint, while
// the answer to --help need only begin with it, so the help may go on below.
const std::string usage_line =
    "Usage: prnbar [-q] [-o TARGET | -P QUEUE [-n N] [-O KEY=VALUE]...] [--encoding=NAME] [--]\n"
    "              [FILESPEC]...\n";

std::string progress(const std::string& name) { return "Printing....." + name + CRLF; }
// Takes the filespec as the program shows it, not as it was typed: nosuch.c is expected as
// NOSUCH.C. The byte \x07 rings the terminal's bell, on the line after the message.
std::string not_found(const std::string& filespec) {
  return CRLF + "No file(s) found: " + filespec + CRLF + "\x07" + CRLF + CRLF;
}

// What standard error says at the end of a job of `files` files of one page each.
std::string job_summary(std::size_t files) {
  // With one page a file the two counts are equal, so one number fills both places: 2 gives
  // "prnbar: 2 pages, 2 files".
  const std::string count = std::to_string(files);
  return files == 1 ? "prnbar: 1 page, 1 file\n"
                    : "prnbar: " + count + " pages, " + count + " files\n";
}

TEST(CommandLine, EachFileArgumentIsAFilespecInOneJob) {
  struct Case {
    std::vector<std::string> arguments;
    // Laid over the loop's own setting of PRNBAR_LPT1, so a row names only what it changes.
    std::map<std::string, std::string> environment;
    // 0 when each filespec found something, 1 when one found nothing even though others were
    // printed, 2 when an option is unknown or the printer fails.
    int status;
    std::string console;
    // The complaints alone. The loop adds the job's summary behind them, so a row must not spell
    // it out.
    std::string errors;
    std::string stream_file;         // where the job must be, or "" for no job anywhere
    std::vector<std::string> names;  // the files of the job, as their headers show them: named
                                     // exactly as given, else under their DOS names
  };
  // An unknown option leaves the console empty, as the command line is refused before the banner.
  // When lp cannot be started, the banner and the progress line are already out (unless -q holds
  // them back) and the printer message follows them.
  const Case table[] = {
      {{"b.c", "a.c"},
       {},
       0,
       banner + progress("b.c") + progress("a.c"),
       "",
       "LPT1",
       {"b.c", "a.c"}},
      {{"*.h", "a.c"},
       {},
       0,
       banner + progress("C.H") + progress("D.H") + progress("a.c"),
       "",
       "LPT1",
       {"C.H", "D.H", "a.c"}},
      {{"a.c", "a.c"},
       {},
       0,
       banner + progress("a.c") + progress("a.c"),
       "",
       "LPT1",
       {"a.c", "a.c"}},
      {{"b.c", "nosuch.c", "a.c"},
       {},
       1,
       banner + progress("b.c") + not_found("NOSUCH.C") + progress("a.c"),
       "prnbar: NOSUCH.C: no file found\n",
       "LPT1",
       {"b.c", "a.c"}},
      {{"nosuch.c", "*.x"},
       {},
       1,
       banner + not_found("NOSUCH.C") + not_found("*.X"),
       "prnbar: NOSUCH.C: no file found\nprnbar: *.X: no file found\n",
       "",
       {}},
      // Options stand anywhere; after "--", "-o" is a filespec.
      {{"a.c", "-o", "out.pcl", "b.c"},
       {},
       0,
       banner + progress("a.c") + progress("b.c"),
       "",
       "out.pcl",
       {"a.c", "b.c"}},
      {{"a.c", "--", "-o", "out.pcl"},
       {},
       1,
       banner + progress("a.c") + not_found("-O") + not_found("OUT.PCL"),
       "prnbar: -O: no file found\nprnbar: OUT.PCL: no file found\n",
       "LPT1",
       {"a.c"}},
      {{"--", "-x.c", "b.c"},
       {},
       0,
       banner + progress("-x.c") + progress("b.c"),
       "",
       "LPT1",
       {"-x.c", "b.c"}},
      {{"./-x.c"}, {}, 0, banner + progress("./-x.c"), "", "LPT1", {"./-x.c"}},
      {{"-x.c"}, {}, 2, "", "prnbar: unknown option '-x'\n" + usage_line, "", {}},
      // An option that would retitle the terminal reaches it with its control bytes as '?'.
      {{"a.c", "-\x1b]0;PWNED\x07"},
       {},
       2,
       "",
       "prnbar: unknown option '-?'\n" + usage_line,
       "",
       {}},
      {{"--\x1b]0;PWNED\x07", "a.c"},
       {},
       2,
       "",
       "prnbar: unknown option '--?]0;PWNED?'\n" + usage_line,
       "",
       {}},
      {{"-o", "a.c", "b.c"}, {}, 0, banner + progress("b.c"), "", "a.c", {"b.c"}},  // a target, not
                                                                                    // a file
      {{"-o", "out.pcl", "a.c"}, {}, 0, banner + progress("a.c"), "", "out.pcl", {"a.c"}},
      {{"-oout.pcl", "a.c"}, {}, 0, banner + progress("a.c"), "", "out.pcl", {"a.c"}},
      {{"--output=out.pcl", "a.c"}, {}, 0, banner + progress("a.c"), "", "out.pcl", {"a.c"}},
      {{"--output", "out.pcl", "a.c"}, {}, 0, banner + progress("a.c"), "", "out.pcl", {"a.c"}},
      {{"-o", "out.pcl", "a.c"},
       {{"PRNBAR_LPT1", "env.pcl"}},
       0,
       banner + progress("a.c"),
       "",
       "out.pcl",
       {"a.c"}},
      {{"-o", "", "a.c"},
       {{"PRNBAR_LPT1", "env.pcl"}},
       0,
       banner + progress("a.c"),
       "",
       "LPT1",
       {"a.c"}},
      // -P with no lp on the search path: the printer fails.
      {{"-P", "laser", "a.c"},
       {{"PATH", "/nonexistent"}},
       2,
       banner + progress("a.c") + support::printer_message,
       "prnbar: lp -d laser: No such file or directory\n",
       "",
       {}},
      // -q leaves out the banner and the "Printing" lines, never a failure.
      {{"a.c", "--quiet"}, {}, 0, "", "", "LPT1", {"a.c"}},
      {{"-q", "nosuch.c", "a.c"},
       {},
       1,
       not_found("NOSUCH.C"),
       "prnbar: NOSUCH.C: no file found\n",
       "LPT1",
       {"a.c"}},
      {{"-qP", "laser", "a.c"},
       {{"PATH", "/nonexistent"}},
       2,
       support::printer_message,
       "prnbar: lp -d laser: No such file or directory\n",
       "",
       {}},
      // A command's output named .pdf is what the command makes of the stream: no PDF.
      {{"-o", "|cat >piped.pdf", "a.c"}, {}, 0, banner + progress("a.c"), "", "piped.pdf", {"a.c"}},
  };
  for (const Case& c : table) {
    // A fresh directory for each row, so that a stream left by one row cannot pass for the output
    // of the next.
    support::TempDir dir;
    // The names are in lower case to tell a name kept as typed from one found by a wildcard: a.c
    // stays a.c, but *.h gives C.H and D.H. The same five files stand in every row, so *.x and
    // nosuch.c find nothing.
    for (const char* name : {"a.c", "b.c", "c.h", "d.h", "-x.c"}) dir.file(name, "x\n");
    support::ProgramRun run(dir.path(), c.arguments);
    // Must come before the row's own entries: the other way round it would wipe out the env.pcl
    // that some rows set to show that -o wins over the environment.
    run.environment["PRNBAR_LPT1"] = "";
    for (const auto& [name, value] : c.environment) run.environment[name] = value;
    const auto result = support::run_prnbar(run);
    // Prints the arguments with control bytes escaped, so a failure in the rows with \x1b does not
    // send them raw to the tester's terminal.
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, c.status) << shown << result.errors;
    EXPECT_EQ(result.console, c.console) << shown;
    // A run that made a job ends by saying how much, unless -q: here one page a file.
    const bool quiet =
        std::any_of(c.arguments.begin(), c.arguments.end(), [](const std::string& argument) {
          // The prefix covers -q alone and joined to another option, as in -qP; --quiet has to be
          // named since it begins with two dashes. A row with a file whose name begins with -q
          // would be taken for a quiet run.
          return argument == "--quiet" || argument.starts_with("-q");
        });
    // No job means no summary. For b.c, nosuch.c, a.c the job holds two names, so "prnbar:
    // NOSUCH.C: no file found" is followed by "prnbar: 2 pages, 2 files".
    const std::string summary = c.stream_file.empty() || quiet ? "" : job_summary(c.names.size());
    EXPECT_EQ(result.errors, c.errors + summary) << shown;
    // The outputs that rows can name, apart from a.c. A row that writes to a new name needs it
    // added here, or a job that strays there from another row goes unnoticed.
    for (const char* other : {"LPT1", "out.pcl", "env.pcl", "piped.pdf"}) {
      // Compares text, not pointers, as stream_file is a std::string. When it is empty or a.c
      // nothing is skipped, and all four must be absent.
      if (other == c.stream_file) continue;
      EXPECT_FALSE(dir.exists(other)) << shown << ": " << other;
    }
    if (c.stream_file.empty()) continue;
    const std::string stream = dir.read(c.stream_file);
    EXPECT_TRUE(support::is_one_line_job(result, stream, c.names)) << shown << ": " << stream;
  }
}

TEST(CommandLine, OutputNamedPdfInAnyCaseIsAPdf) {
  for (const char* name : {"listing.pdf", "LISTING.PDF", "sub/x.Pdf"}) {
    support::TempDir dir;
    dir.file("a.c", "int main;\n");
    // Made only for its directory: sub has to exist before the run can write sub/x.Pdf into it.
    dir.file("sub/keep", "");
    support::ProgramRun run(dir.path(), {"-o", name, "a.c"});
    run.environment["PRNBAR_LPT1"] = "socket://127.0.0.1:9";  // -o wins: nothing is sent there
    const auto result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 0) << name << result.errors;
    EXPECT_EQ(result.console, banner + progress("a.c")) << name;
    // A PDF begins with these five bytes. Reading under the name as typed also shows that the
    // output keeps its capitals, as in LISTING.PDF.
    EXPECT_EQ(dir.read(name).substr(0, 5), "%PDF-") << name;
    EXPECT_FALSE(dir.exists("LPT1")) << name;
  }
}

TEST(CommandLine, HelpAndVersionAnswerWithoutPrinting) {
  struct Case {
    std::vector<std::string> arguments;
    std::string starts_with;
  };
  // The third row sets --help between a target and a file, and the last shortens --version to
  // --vers beside a queue. Both expect the answer alone, with status 0 and no job.
  const Case cases[] = {
      {{"--help"}, usage_line},
      {{"-h"}, usage_line},
      {{"-o", "out.pcl", "--help", "a.c"}, usage_line},
      {{"--version"}, "prnbar " PRNBAR_VERSION "\n"},
      {{"-P", "laser", "--vers"}, "prnbar " PRNBAR_VERSION "\n"},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    dir.file("a.c", "x\n");
    support::ProgramRun run(dir.path(), c.arguments);
    run.environment["PRNBAR_LPT1"] = "";
    const auto result = support::run_prnbar(run);
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(result.status, 0) << shown;
    // Cut to the expected length, since the help goes on after the usage. An answer that is too
    // short fails the comparison, as substr from 0 does not throw.
    EXPECT_EQ(result.console.substr(0, c.starts_with.size()), c.starts_with) << shown;
    // The banner is known by its capitals and its CR LF, which the version line, in small letters
    // with a bare newline, cannot match.
    EXPECT_EQ(result.console.find("PRNBAR\r\n"), std::string::npos) << shown << ": a banner";
    EXPECT_EQ(result.errors, "") << shown;
    EXPECT_FALSE(dir.exists("LPT1")) << shown << ": the printer was opened";
    EXPECT_FALSE(dir.exists("out.pcl")) << shown << ": the printer was opened";
  }
  support::TempDir dir;
  // The loop looked only at how the answer begins; here the whole of it must be the one version
  // line.
  EXPECT_EQ(support::run_prnbar({dir.path(), {"--version"}}).console,
            "prnbar " PRNBAR_VERSION "\n");
  const std::string help = support::run_prnbar({dir.path(), {"--help"}}).console;
  // Both spellings must give the same text to the last byte, which the loop's look at the
  // beginning cannot show.
  EXPECT_EQ(support::run_prnbar({dir.path(), {"-h"}}).console, help);
  EXPECT_EQ(help.find('\r'), std::string::npos) << "Unix line ends on a Unix user's terminal";
}

}  // namespace
