// prnbar-render's command line, read the way prnbar's is: options anywhere, long ones with
// "=VALUE" or the next word, --help and --version.

#include "render/program/render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using render::OutputKind;
using render::Paper;
using render::parse_render_options;
using render::RenderAction;

// Each row gives a whole argument list and the fields expected from it. What no option sets falls
// back: a PDF at 150 dots per inch, with the stream's name as title and, with .pdf added, as
// output.
TEST(RenderOptions, ValuesComeAfterAnEqualsSignOrAsTheNextWord) {
  struct Case {
    std::vector<std::string> arguments;
    OutputKind kind;
    std::string output;
    // Stays empty when no --paper is given, which is not the same as asking for letter.
    std::optional<Paper> paper;
    double dpi;
    // The stream's name unless --title is given, but empty when the stream is "-", which has no
    // name to lend.
    std::string title;
  };
  // The list's type is spelled out because nested braces alone give the loop nothing to deduce it
  // from. A long option may be cut short while only one fits, so --ti is read as --title, and the
  // paper name Letter is accepted with its capital.
  for (const Case& c : std::initializer_list<Case>{
           {{"LPT1"}, OutputKind::pdf, "LPT1.pdf", std::nullopt, 150, "LPT1"},
           {{"LPT1", "--paper=a4"}, OutputKind::pdf, "LPT1.pdf", Paper::a4, 150, "LPT1"},
           {{"--paper", "a4", "LPT1"}, OutputKind::pdf, "LPT1.pdf", Paper::a4, 150, "LPT1"},
           {{"--output=x.pdf", "LPT1", "--title=A B"},
            OutputKind::pdf,
            "x.pdf",
            std::nullopt,
            150,
            "A B"},
           {{"-ox.pdf", "LPT1"}, OutputKind::pdf, "x.pdf", std::nullopt, 150, "LPT1"},
           {{"LPT1", "--png=page", "--dpi=72"}, OutputKind::png, "page", std::nullopt, 72, "LPT1"},
           {{"LPT1", "--svg", "page", "--paper=Letter"},
            OutputKind::svg,
            "page",
            Paper::letter,
            150,
            "LPT1"},
           {{"--ti=cut short", "LPT1"},
            OutputKind::pdf,
            "LPT1.pdf",
            std::nullopt,
            150,
            "cut short"},
           {{"-", "-o", "-"}, OutputKind::pdf, "-", std::nullopt, 150, ""},
           {{"--", "-o"}, OutputKind::pdf, "-o.pdf", std::nullopt, 150, "-o"},  // a stream named -o
       }) {
    std::string error;
    const auto options = parse_render_options(c.arguments, error);
    const std::string shown = testing::PrintToString(c.arguments);
    // Must be an assertion that ends the test: the lines below dereference options, which holds
    // nothing after a failed parse.
    ASSERT_TRUE(options) << shown << ": " << error;
    EXPECT_EQ(options->action, RenderAction::render) << shown;
    EXPECT_EQ(options->kind, c.kind) << shown;
    EXPECT_EQ(options->output, c.output) << shown;
    EXPECT_EQ(options->paper, c.paper) << shown;
    // Exact comparison is fine here, since 72 and 150 are whole numbers that a double holds
    // exactly.
    EXPECT_EQ(options->dots_per_inch, c.dpi) << shown;
    EXPECT_EQ(options->title, c.title) << shown;
  }
}

// Neither option needs a stream, and --version is answered even beside the two streams "a" and
// "b", which on their own are an error. Cut short to --he, help is still found.
TEST(RenderOptions, HelpAndVersionWinWhereverTheyStand) {
  struct Case {
    std::vector<std::string> arguments;
    RenderAction action;
  };
  for (const Case& c :
       std::initializer_list<Case>{{{"--help"}, RenderAction::help},
                                   {{"-h"}, RenderAction::help},
                                   {{"LPT1", "--he"}, RenderAction::help},
                                   {{"--version"}, RenderAction::version},
                                   {{"a", "b", "--version"}, RenderAction::version}}) {
    std::string error;
    const auto options = parse_render_options(c.arguments, error);
    ASSERT_TRUE(options) << testing::PrintToString(c.arguments) << ": " << error;
    EXPECT_EQ(options->action, c.action) << testing::PrintToString(c.arguments);
  }
}

// A row holds one mistake and its message in full, so a change of wording fails here too. --p is
// ambiguous because --paper and --png both begin with it, while an -o with no word after it and an
// --output= with nothing after the sign get different messages.
TEST(RenderOptions, AWrongCommandLineSaysWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    // The bare message; on standard error the program puts "prnbar-render: " before it.
    std::string error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{}, "no stream given"},
           {{"a", "b"}, "give one stream only"},
           {{"a", "--frobnicate"}, "unknown option '--frobnicate'"},
           {{"a", "--p=a4"}, "option '--p' is ambiguous"},
           {{"a", "-o"}, "option '-o' needs an argument"},
           {{"a", "--version=2"}, "option '--version' takes no argument"},
           {{"a", "--paper=legal"}, "unknown paper legal (letter or a4)"},
           {{"a", "--dpi=0"}, "--dpi wants a number from 10 to 1200"},
           {{"a", "-o", "x", "--png=y"}, "give one output only"},
           {{"a", "--output="}, "--output needs a value"},
           {{"-", "--png=-"}, "only a PDF goes to standard output"},
       }) {
    // Declared anew for each row, so that a message left by an earlier row cannot pass for this
    // one's.
    std::string error;
    // Nothing is dereferenced after this, so a row that parses by mistake is reported and the rest
    // still run.
    EXPECT_FALSE(parse_render_options(c.arguments, error)) << testing::PrintToString(c.arguments);
    EXPECT_EQ(error, c.error) << testing::PrintToString(c.arguments);
  }
}

}  // namespace
