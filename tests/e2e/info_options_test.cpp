// --help, -h and --version with the built program: the text on standard output, exit 0, and no
// banner and no printer; anything else is a file specification as before.

#include <gtest/gtest.h>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/program_run.h"

namespace {

using support::CRLF;

// Takes both spellings of the help and the version through the same checks. The run is judged by
// four signs: exit 0, the expected opening text, an empty error stream and no LPT1 file.
TEST(InfoOptions, AnswerOnStandardOutputWithoutPrinting) {
  struct Case {
    std::string option;
    std::string starts_with;
  };
  const Case cases[] = {
      {"--help", "Usage: prnbar [filespec]\n"},
      {"-h", "Usage: prnbar [filespec]\n"},
      {"--version", "prnbar " PRNBAR_VERSION "\n"},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    dir.write("a.c", "x\n");
    support::ProgramRun run(dir.path(), {c.option});
    run.environment["PRNBAR_LPT1"] = "";
    const auto result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 0) << c.option;
    // A prefix is enough here, because the help text goes on after its usage line.
    EXPECT_EQ(result.console.substr(0, c.starts_with.size()), c.starts_with) << c.option;
    // The search is case-sensitive, so the lower-case "prnbar" of the usage and version lines
    // cannot match the capitals looked for.
    EXPECT_EQ(result.console.find("PRNBAR\r\n"), std::string::npos) << c.option << ": a banner";
    EXPECT_EQ(result.errors, "") << c.option;
    EXPECT_FALSE(dir.exists("LPT1")) << c.option << ": the printer was opened";
  }
}

TEST(InfoOptions, VersionIsOneLineAndHelpNamesWhatAUserNeeds) {
  support::TempDir dir;
  // Compares the whole output, where the test above looks at the opening alone, so a second line
  // would fail here.
  EXPECT_EQ(support::run_prnbar({dir.path(), {"--version"}}).console, "prnbar " PRNBAR_VERSION "\n");
  const std::string help = support::run_prnbar({dir.path(), {"--help"}}).console;
  // With both help texts equal, the words searched for below need checking in one of them.
  EXPECT_EQ(support::run_prnbar({dir.path(), {"-h"}}).console, help);
  for (const char* needed : {"*.*", "?", "PRNBAR_LPT1", "|lp -d QUEUE -o raw -s", "socket://",
                             "./--help", "130"})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  EXPECT_EQ(help.find('\r'), std::string::npos) << "Unix line ends on a Unix user's terminal";
}

TEST(InfoOptions, FilesOfSuchNamesAndLongerCommandsAreFilespecs) {
  support::TempDir dir;
  // A file that really bears the option's name; the "./" in the argument keeps it from being equal
  // to the option.
  dir.write("--help", "x\n");
  const auto printed = support::run_prnbar({dir.path(), {"./--help"}});
  EXPECT_EQ(printed.status, 0) << printed.errors;
  // The progress line keeps the path, puts the name in capitals and ends it with a dot, as the
  // name has no extension.
  EXPECT_EQ(printed.console, support::console_banner + "Printing....." "./--HELP." + CRLF);
  EXPECT_NE(dir.read("LPT1").find("00001  x" + CRLF), std::string::npos);

  // Not the only argument: the words are the file specification "--VERSION X", which matches nothing.
  const auto searched = support::run_prnbar({dir.path(), {"--version", "x"}});
  // Status 1 together with the banner shows that the words went the way of a filespec; the option
  // would have given 0 and no banner.
  EXPECT_EQ(searched.status, 1);
  EXPECT_EQ(searched.console.substr(0, support::console_banner.size()), support::console_banner);
}

}  // namespace
