/*
 * Runs read_command_options over lists of words and compares the options, operands and complaint
 * it returns. One table of spellings serves each test, with short and long forms tied together by
 * an id. Given options are turned into short texts, so that a whole command line can be compared
 * as a list of strings. Readable lines come first, then lines that end in a complaint, then the
 * spelling reported for an option.
 */
#include "posix/command_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using posix::OptionValue;
using Words = std::vector<std::string>;

// The tables below write these ids as digits, output as 0 up to version as 4, so a new or moved
// entry changes the expected texts.
enum : int { output, printer, quiet, verbose, version };

// -P always takes a value, --printer only with "=": one option, two spellings.
constexpr posix::OptionSpelling spellings[] = {
    {'o', "output", OptionValue::required, output},
    {'P', "", OptionValue::required, printer},
    {'\0', "printer", OptionValue::optional, printer},
    {'q', "quiet", OptionValue::none, quiet},
    {'v', "verbose", OptionValue::none, verbose},
    {'\0', "version", OptionValue::none, version},
};

// One given option as "ID:VALUE", or "ID" without a value.
std::string shown(const posix::GivenOption& option) {
  // A value that is given but empty still gets its colon: "--output=" shows as "0:", while
  // "--printer" without "=" shows as "1".
  return std::to_string(option.id) + (option.value ? ":" + *option.value : "");
}

TEST(CommandOptions, OptionsStandAnywhereAmongTheOperands) {
  struct Case {
    Words arguments;
    Words options;  // as shown()
    Words operands;
  };
  // In "-qvox" the letters q and v take no value, so reading goes on to o, which takes the rest of
  // the word: "2", "3", "0:x". The first "--" ends the options and is dropped; a later one is an
  // operand like any other.
  const Case table[] = {
      {{}, {}, {}},
      {{"a.c", "-o", "x.pdf", "b.c"}, {"0:x.pdf"}, {"a.c", "b.c"}},
      {{"a.c", "-ox.pdf"}, {"0:x.pdf"}, {"a.c"}},
      {{"a.c", "--output=x.pdf"}, {"0:x.pdf"}, {"a.c"}},
      {{"a.c", "--output", "x.pdf"}, {"0:x.pdf"}, {"a.c"}},
      {{"--output="}, {"0:"}, {}},
      {{"--out", "x"}, {"0:x"}, {}},  // a beginning only one name has
      {{"--pr=laser"}, {"1:laser"}, {}},
      {{"-o", "-q", "a.c"}, {"0:-q"}, {"a.c"}},  // a required value is never an option
      {{"-qo", "x"}, {"2", "0:x"}, {}},          // grouped letters
      {{"-qvox", "a"}, {"2", "3", "0:x"}, {"a"}},
      {{"-P", "laser", "a.c"}, {"1:laser"}, {"a.c"}},
      {{"--printer", "a.c"}, {"1"}, {"a.c"}},  // an optional value never takes the next word
      {{"--printer=", "a.c"}, {"1:"}, {"a.c"}},
      {{"--printer=laser", "a.c"}, {"1:laser"}, {"a.c"}},
      {{"-", "a.c", "-"}, {}, {"-", "a.c", "-"}},  // "-" alone is an operand
      {{"a.c", "--", "-q", "--", "b"}, {}, {"a.c", "-q", "--", "b"}},
      {{"-q", "--"}, {"2"}, {}},
      {{"./-q"}, {}, {"./-q"}},
  };
  for (const Case& c : table) {
    const posix::CommandOptions read = posix::read_command_options(spellings, c.arguments);
    const std::string name = testing::PrintToString(c.arguments);
    EXPECT_FALSE(read.complaint) << name << ": " << read.complaint.value_or("");
    Words options;
    for (const posix::GivenOption& option : read.options) options.push_back(shown(option));
    EXPECT_EQ(options, c.options) << name;
    EXPECT_EQ(read.operands, c.operands) << name;
  }
}

TEST(CommandOptions, TheFirstWordItCannotReadIsTheComplaint) {
  struct Case {
    Words arguments;
    std::string complaint;
    Words options_before;  // read before the complaint, as shown()
  };
  // Options read before the complaint are kept: "-qx" yields "2" and then fails on x. Nothing
  // after it is read, so the -q behind "--colour=red" is missing. An unknown or ambiguous name is
  // quoted as typed, without its "=" part, but a shortened name that fits one option is quoted in
  // full, "--qu" as '--quiet'.
  const Case table[] = {
      {{"-x"}, "unknown option '-x'", {}},
      {{"-qx"}, "unknown option '-x'", {"2"}},
      {{"a.c", "--colour=red", "-q"}, "unknown option '--colour'", {}},
      {{"-q", "--ver"}, "option '--ver' is ambiguous", {"2"}},  // --verbose or --version
      {{"-o"}, "option '-o' needs an argument", {}},
      {{"a.c", "--output"}, "option '--output' needs an argument", {}},
      {{"--quiet=yes"}, "option '--quiet' takes no argument", {}},
      {{"--qu=yes"}, "option '--quiet' takes no argument", {}},
      {{"-P"}, "option '-P' needs an argument", {}},
  };
  for (const Case& c : table) {
    const posix::CommandOptions read = posix::read_command_options(spellings, c.arguments);
    const std::string name = testing::PrintToString(c.arguments);
    EXPECT_EQ(read.complaint.value_or(""), c.complaint) << name;
    Words options;
    for (const posix::GivenOption& option : read.options) options.push_back(shown(option));
    EXPECT_EQ(options, c.options_before) << name;
  }
}

TEST(CommandOptions, AComplaintNamesTheSpellingGiven) {
  const posix::CommandOptions read = posix::read_command_options(spellings, {"--outp"});
  EXPECT_EQ(read.complaint.value_or(""), "option '--output' needs an argument");
  // A letter out of a group is reported by itself, "-o" and not "-qo". The size is asserted first
  // because the next line indexes the list.
  const posix::CommandOptions short_form = posix::read_command_options(spellings, {"-qo", "x"});
  ASSERT_EQ(short_form.options.size(), 2u);
  EXPECT_EQ(short_form.options[1].spelling, "-o");
  const posix::CommandOptions long_form = posix::read_command_options(spellings, {"--pri=q"});
  ASSERT_EQ(long_form.options.size(), 1u);
  EXPECT_EQ(long_form.options[0].spelling, "--printer");
}

}  // namespace
