/*
 * Runs tables of argument lists through driver::parse_command_line and compares the fields of the
 * CommandLine it returns. The action decides which of the other fields count: a print line is
 * judged by its output, queue and files, a wrong line by its complaint, and a help or version line
 * by the action alone. The first table covers where options may stand, the second the lines that
 * are refused, and the third the fields that go with a print queue.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = driver::CommandLine::Action;
using Words = std::vector<std::string>;

// A lone "-" is a file name, except where an option is waiting for its value: in "- -o - -" the
// middle dash becomes the output, and the other two stay in the file list.
TEST(CommandLine, OptionsStandAnywhereAndTheRestAreFiles) {
  struct Case {
    Words arguments;
    Action action;
    // An empty optional means that the option was not given, or that a later one overrode it. That
    // differs from an empty string, which "--output=" gives.
    std::optional<std::string> output;
    std::optional<std::string> queue;
    // The words stay in the order typed and unchanged: "*.c" comes back as it stands, not
    // expanded.
    Words files;
  };
  const Case table[] = {
      {{}, Action::print, {}, {}, {}},
      {{"a.c", "b.c"}, Action::print, {}, {}, {"a.c", "b.c"}},
      {{"-o", "x.pdf", "a.c"}, Action::print, "x.pdf", {}, {"a.c"}},
      {{"-ox.pdf", "a.c"}, Action::print, "x.pdf", {}, {"a.c"}},
      {{"--output=x.pdf", "a.c"}, Action::print, "x.pdf", {}, {"a.c"}},
      {{"--output", "x.pdf", "a.c"}, Action::print, "x.pdf", {}, {"a.c"}},
      {{"--output=", "a.c"}, Action::print, "", {}, {"a.c"}},  // the default LPT1 file
      {{"-o", "-P", "a.c"},
       Action::print,
       "-P",
       {},
       {"a.c"}},  // an option's value is never an option
      {{"--out=|lp", "a.c"}, Action::print, "|lp", {}, {"a.c"}},  // cut short
      {{"-P", "laser", "*.c"}, Action::print, {}, "laser", {"*.c"}},
      {{"-Plaser"}, Action::print, {}, "laser", {}},
      {{"--printer=laser"}, Action::print, {}, "laser", {}},
      {{"-P", "laser", "-o", "x.pcl"}, Action::print, "x.pcl", {}, {}},  // the last one counts
      // --printer takes its QUEUE only with "=": alone, it is the default queue.
      {{"-o", "x.pcl", "--printer", "laser"}, Action::print, {}, {}, {"laser"}},
      {{"--", "-x.c", "--help"}, Action::print, {}, {}, {"-x.c", "--help"}},
      {{"a.c", "-o", "x.pdf"}, Action::print, "x.pdf", {}, {"a.c"}},  // after a file
      {{"a.c", "--", "-o", "x.pdf"}, Action::print, {}, {}, {"a.c", "-o", "x.pdf"}},
      {{"-", "-o", "-", "-"}, Action::print, "-", {}, {"-", "-"}},
      {{"-", "a.c"}, Action::print, {}, {}, {"-", "a.c"}},
      {{"./-x.c"}, Action::print, {}, {}, {"./-x.c"}},
      {{"--help"}, Action::help, {}, {}, {}},
      {{"-h", "a.c"}, Action::help, {}, {}, {}},
      {{"-o", "x.pdf", "--help", "-x"}, Action::help, {}, {}, {}},
      {{"-P", "laser", "--version"}, Action::version, {}, {}, {}},
      {{"a.c", "--help", "-x"}, Action::help, {}, {}, {}},
      {{"--vers"}, Action::version, {}, {}, {}},
  };
  for (const Case& c : table) {
    const driver::CommandLine line = driver::parse_command_line(c.arguments);
    const std::string shown = testing::PrintToString(c.arguments);
    // The complaint goes into the message so that a row refused by mistake shows why.
    EXPECT_EQ(line.action, c.action) << shown << ": " << line.complaint;
    // For help and version the remaining columns are only filler: "-P laser --version" lists no
    // queue here, and nothing checks that.
    if (c.action != Action::print) continue;
    EXPECT_EQ(line.output, c.output) << shown;
    EXPECT_EQ(line.queue, c.queue) << shown;
    EXPECT_EQ(line.files, c.files) << shown;
  }
}

// Reading goes from left to right and the first word that settles the matter wins: "a.c -x --help"
// complains of -x, while "--help -x" in the table above is plain help.
TEST(CommandLine, WrongOptionsAreNamed) {
  // A complaint names the option without its value, so "--colour=red" is reported as '--colour'
  // and "-x.c" as '-x'. The need for a queue is judged by the destination that finally holds: a
  // later "-o x.pdf" displaces "-P q", and -O is then refused. The copies 0 and 10000 lie just
  // outside the range at either end.
  const std::pair<Words, std::string> table[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"-x.c"}, "unknown option '-x'"},
      {{"--x"}, "unknown option '--x'"},
      {{"--colour=red", "a.c"}, "unknown option '--colour'"},
      {{"-o"}, "option '-o' needs an argument"},
      {{"-P"}, "option '-P' needs an argument"},
      {{"--output"}, "option '--output' needs an argument"},
      {{"--help=me"}, "option '--help' takes no argument"},
      {{"a.c", "-x", "--help"}, "unknown option '-x'"},
      {{"-n", "2", "a.c"}, "option '-n' is for a print queue: give -P QUEUE or --printer"},
      {{"-P", "q", "-O", "sides=one-sided", "-o", "x.pdf"},
       "option '-O' is for a print queue: give -P QUEUE or --printer"},
      {{"-P", "q", "-n", "0"}, "option '-n' needs a number of copies from 1 to 9999"},
      {{"-P", "q", "--copies=2x"}, "option '--copies' needs a number of copies from 1 to 9999"},
      {{"-P", "q", "-n", "10000"}, "option '-n' needs a number of copies from 1 to 9999"},
      {{"-P", "q", "-O", ""}, "option '-O' needs KEY=VALUE"},
      {{"-o", "x.pcl", "-z", "a.c"}, "unknown option '-z'"},
  };
  for (const auto& [arguments, complaint] : table) {
    const driver::CommandLine line = driver::parse_command_line(arguments);
    EXPECT_EQ(line.action, Action::wrong) << testing::PrintToString(arguments);
    EXPECT_EQ(line.complaint, complaint) << testing::PrintToString(arguments);
  }
}

TEST(CommandLine, QueueOptionsAndQuiet) {
  struct Case {
    Words arguments;
    std::optional<std::string> queue;
    // True when a bare --printer is the last destination given; queue is then empty. A later "-P
    // laser" turns it back to false and sets the queue, and in the opposite order the name is
    // dropped.
    bool default_queue;
    // Stays at 1 when no option gives a number.
    int copies;
    // Each -O adds one entry, in the order typed, and blanks or semicolons inside a value do not
    // split it.
    Words queue_options;
    bool quiet;
  };
  const Case table[] = {
      {{"a.c"}, {}, false, 1, {}, false},
      {{"-P", "q", "-n", "2", "-O", "number-up=2", "-O", "sides=two-sided-long-edge"},
       "q",
       false,
       2,
       {"number-up=2", "sides=two-sided-long-edge"},
       false},
      {{"-n2", "-Plaser", "-Onumber-up=4"}, "laser", false, 2, {"number-up=4"}, false},
      {{"--printer", "a.c", "--copies=3"}, {}, true, 3, {}, false},
      {{"--printer=laser", "a.c"}, "laser", false, 1, {}, false},
      {{"--printer", "-P", "laser"}, "laser", false, 1, {}, false},  // the later one counts
      {{"-P", "laser", "--printer"}, {}, true, 1, {}, false},
      {{"-P", "q", "-O", "x=; rm -rf /"}, "q", false, 1, {"x=; rm -rf /"}, false},
      {{"a.c", "-q"}, {}, false, 1, {}, true},
      {{"--quiet", "-P", "q"}, "q", false, 1, {}, true},
  };
  for (const Case& c : table) {
    const driver::CommandLine line = driver::parse_command_line(c.arguments);
    const std::string shown = testing::PrintToString(c.arguments);
    // A fatal check: if a row is refused, its other fields say nothing useful, so the test stops
    // there and the later rows do not run.
    ASSERT_EQ(line.action, Action::print) << shown << ": " << line.complaint;
    EXPECT_EQ(line.queue, c.queue) << shown;
    EXPECT_EQ(line.default_queue, c.default_queue) << shown;
    EXPECT_EQ(line.copies, c.copies) << shown;
    EXPECT_EQ(line.queue_options, c.queue_options) << shown;
    EXPECT_EQ(line.quiet, c.quiet) << shown;
  }
}

}  // namespace
