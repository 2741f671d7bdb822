// The line on standard error that tells a script why a file was skipped or the run ended,
// beside the console's own messages, with the built program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;

// Runs the built program once for each row of a table of failures and compares its exit status,
// console text and standard error with exact expected values. Each row gets a fresh directory, is
// prepared by its own setup step, and is then run from the "ro" subdirectory through a helper that
// gives up root first. That helper matters because root passes over permission bits, so the rows
// that rely on chmod would not fail under it.
constexpr uid_t nobody = 65534;

std::string progress(const std::string& name) { return "Printing....." + name + CRLF; }

// Runs prnbar in `dir` as a user whom permissions bind: as itself, or, when that is root, as
// nobody through setpriv. The directory is opened to that user.
support::ProgramResult run_unprivileged(support::TempDir& dir, support::ProgramRun run) {
  // Without search permission on this directory the other user could not reach "ro" or the fake lp
  // beneath it.
  EXPECT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  if (::geteuid() != 0) return support::run_prnbar(run);
  const std::string id = std::to_string(nobody);
  // With exec no shell stays in between, so the status and error text are those of the program
  // run. The quoted parameters keep an argument such as "|cat >/dev/null; exit 3" whole, since
  // this shell does not parse their contents.
  std::string command =
      "exec /usr/bin/setpriv --reuid=" + id + " --regid=" + id + " --clear-groups \"$0\"";
  // Counts from 1 because $0 is the binary: for "secret.*" and "a.c" the command ends in "$0" "$1"
  // "$2".
  for (std::size_t i = 1; i <= run.arguments.size(); ++i)
    command += " \"$" + std::to_string(i) + "\"";
  // After -c and its command, sh takes the next operand as $0 and the rest as $1 onwards, so the
  // binary must come third.
  std::vector<std::string> arguments = {"-c", command, PRNBAR_BINARY};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  run.arguments = std::move(arguments);
  run.program = "/bin/sh";
  return support::run_prnbar(run);
}

TEST(FailureLines, EachFailureTellsItsHostReasonOnStandardError) {
  struct Case {
    const char* what;
    // Null when the common files are enough.
    std::function<void(support::TempDir&)> setup;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    // 1 when a file was skipped and the rest printed, 2 when the job itself failed.
    int status;
    std::string console;
    // The whole of standard error, so a stray extra line fails the case too.
    std::string errors;
  };
  const std::string banner = support::console_banner;
  // A job that still prints ends with its summary, after the failures.
  const Case table[] = {
      {"a directory that takes no new file, for the default LPT1",
       [](support::TempDir& dir) { ASSERT_EQ(::chmod(dir.host("ro").c_str(), 0555), 0); },
       {"a.c"},
       {},
       2,
       banner + support::printer_message,
       "prnbar: ./LPT1: Permission denied\n"},
      {"a source that may not be read",
       [](support::TempDir& dir) { ASSERT_EQ(::chmod(dir.host("ro/secret.c").c_str(), 0), 0); },
       {"secret.*", "a.c"},
       {{"PRNBAR_LPT1", "out.pcl"}},
       1,
       banner + progress("SECRET.C") + "  ** ERROR:  Cannot open file->SECRET.C" + CRLF +
           progress("a.c"),
       "prnbar: SECRET.C: Permission denied\nprnbar: 1 page, 1 file\n"},
      {"a FILESPEC that finds nothing",
       nullptr,
       {"nosuch.c", "a.c"},
       {{"PRNBAR_LPT1", "out.pcl"}},
       1,
       banner + CRLF + "No file(s) found: NOSUCH.C" + CRLF + "\x07" + CRLF + CRLF + progress("a.c"),
       "prnbar: NOSUCH.C: no file found\nprnbar: 1 page, 1 file\n"},
      {"a print queue whose lp fails",
       nullptr,
       {"-P", "Q", "a.c"},
       {{"PATH", "../bin:/usr/bin:/bin"}},
       2,
       banner + progress("a.c") + support::printer_message,
       "prnbar: lp -d Q: exited with status 1\n"},
      {"a print queue without lp",
       nullptr,
       {"-P", "Q", "a.c"},
       {{"PATH", "/nonexistent"}},
       2,
       banner + progress("a.c") + support::printer_message,
       "prnbar: lp -d Q: No such file or directory\n"},
      {"a printer command that fails",
       nullptr,
       {"-o", "|cat >/dev/null; exit 3", "a.c"},
       {},
       2,
       banner + progress("a.c") + support::printer_message,
       "prnbar: cat >/dev/null; exit 3: exited with status 3\n"},
      {"a target in a directory that does not exist",
       nullptr,
       {"-o", "no/such/out.pcl", "a.c"},
       {},
       2,
       banner + support::printer_message,
       "prnbar: no/such/out.pcl: No such file or directory\n"},
      {"a network printer that refuses",
       nullptr,
       {"-o", "socket://127.0.0.1:9", "a.c"},
       {},
       2,
       banner + support::printer_message,
       "prnbar: socket://127.0.0.1:9: Connection refused\n"},
      {"a name holding control bytes",
       nullptr,
       {"-o", "|cat >/dev/null; exit 1 # \x1b]0;PWNED\x07", "a.c"},
       {},
       2,
       banner + progress("a.c") + support::printer_message,
       "prnbar: cat >/dev/null; exit 1 # ?]0;PWNED?: exited with status 1\n"},
  };
  for (const Case& c : table) {
    support::TempDir dir;
    dir.file("ro/a.c", "x\n");
    dir.file("ro/secret.c", "int secret_key = 42;\n");
    // Reads all its input before failing, so the failure seen is its exit status and not a broken
    // pipe. The case's PATH finds it as ../bin, relative to "ro".
    dir.file("bin/lp", "#!/bin/sh\ncat >/dev/null\nexit 1\n");
    ASSERT_EQ(::chmod(dir.host("bin/lp").c_str(), 0755), 0);
    // Must precede the setup, which may narrow it to 0555; other cases need to create out.pcl
    // here.
    ASSERT_EQ(::chmod(dir.host("ro").c_str(), 0777), 0);
    if (c.setup) c.setup(dir);
    support::ProgramRun run(dir.path() / "ro", c.arguments);
    run.environment["PRNBAR_LPT1"] = "";
    // Applied last so that a case's own value wins, as with PRNBAR_LPT1 set to out.pcl.
    for (const auto& [name, value] : c.environment) run.environment[name] = value;
    const support::ProgramResult result = run_unprivileged(dir, run);
    EXPECT_EQ(result.status, c.status) << c.what << ": " << result.errors;
    EXPECT_EQ(result.console, c.console) << c.what;
    EXPECT_EQ(result.errors, c.errors) << c.what;
  }
}

}  // namespace
