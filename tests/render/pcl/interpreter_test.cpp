#include "render/pcl/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_support.h"
#include "support/pcl_stream.h"

namespace {

using render::Page;
using render_support::pages_of;
using support::ESC;

// The listing's page set-up without the band macro: landscape, PC-8, 16.6 pitch, 6 lines per
// inch, margins 0, text length 51; then the cursor to the first row, which a margin leaves alone.
const std::string setup = ESC + "E" + ESC + "&l1O" + ESC + "(10U" + ESC + "(s0p16.6h8.5v0s0b0T" +
                          ESC + "&l6D" + ESC + "&a0L" + ESC + "&l0E" + ESC + "&l51F" + ESC + "&a0R";

struct Mark {
  char32_t code;
  double x, y;
  bool operator==(const Mark&) const = default;
};

void PrintTo(const Mark& m, std::ostream* os) {
  *os << "U+" << std::hex << static_cast<unsigned>(m.code) << std::dec << "@" << m.x << "," << m.y;
}

std::vector<Mark> marks(const Page& page) {
  std::vector<Mark> out;
  for (const render::Glyph& g : page.glyphs) out.push_back({g.code, g.x, g.y});
  return out;
}

// The glyphs of `text` printed from column `column` on the baseline `y`: 18 dots a column,
// blanks leave their cell empty.
std::vector<Mark> row(const std::string& text, int column, double y) {
  std::vector<Mark> out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ') out.push_back({static_cast<char32_t>(text[i]), 18.0 * (column + i), y});
  return out;
}

std::vector<Mark> join(std::vector<Mark> a, const std::vector<Mark>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr double first_line = 37.5;  // top margin 0 plus three quarters of a 50-dot line

struct Case {
  const char* what;
  std::string stream;  // after the set-up
  std::vector<Mark> glyphs;
};

TEST(Interpreter, PlacesTextLikeAPrinter) {
  const std::vector<Case> cases = {
      {"columns of 18 dots from the cursor", ESC + "*p0x185Y" + "AB C", row("AB C", 0, 185)},
      {"rows of 50 dots", ESC + "*p0x185Y" + "H\r\n\r\n\r\nR",
       join(row("H", 0, 185), row("R", 0, 335))},
      {"a line feed keeps the column", "ab\nc", join(row("ab", 0, first_line), row("c", 2, 87.5))},
      {"tab stops every 8 columns from the left margin", "1234567\tX\r\ta\tb",
       join(join(row("1234567", 0, first_line), row("X", 8, first_line)),
            row("a       b", 8, first_line))},
      {"tab stops follow a left margin", ESC + "&a2L\r\tX", row("X", 10, first_line)},
      {"backspace steps back a column for overstrike", "back\b\b\b\bBACK",
       join(row("back", 0, first_line), row("BACK", 0, first_line))},
      {"backspace stops at the left margin", "\b\bX", row("X", 0, first_line)},
      {"carriage return overprints", "carriage\rCAR",
       join(row("carriage", 0, first_line), row("CAR", 0, first_line))},
      {"a character starting past the right edge is dropped", std::string(180, 'y'),
       row(std::string(177, 'y'), 0, first_line)},
      {"transparent data prints control codes as PC-8 glyphs, 00h as a blank cell",
       ESC + "&p4X" + std::string("\x1b\x0d\x00\x7f", 4) + "Z",
       {{U'\u2190', 0, first_line},
        {U'\u266A', 18, first_line},
        {U'\u2302', 54, first_line},
        {U'Z', 72, first_line}}},
      {"control codes outside transparent data do nothing",
       std::string("a\x01\x1a\x0e\x0f", 5) + "b", row("ab", 0, first_line)},
      {"the tilde is itself, PC-8 above 7Fh is code page 437",
       "~\x80\xe1\xfe",
       {{U'~', 0, first_line},
        {U'\u00C7', 18, first_line},
        {U'\u00DF', 36, first_line},
        {U'\u25A0', 54, first_line}}},
      {"other sequences are skipped, their data too",
       ESC + "*b3W" + ESC + "Ex" + ESC + "%-12345X" + ESC + "&z9Q" + ESC + "(s3B" + "Z",
       row("Z", 0, first_line)},
      {"moves in dots, columns, rows and decipoints",
       ESC + "*p90x100Y" + "a" + ESC + "*p-18X" + "b" + ESC + "&a10C" + ESC + "&a2R" + "c" + ESC +
           "&a720H" + ESC + "&a72V" + "d",
       {{U'a', 90, 100}, {U'b', 90, 100}, {U'c', 180, 137.5}, {U'd', 300, 30}}},
      {"the cursor cannot leave the page",
       ESC + "*p-500X" + ESC + "*p99999Y" + "a",
       {{U'a', 0, 2550}}},
      {"a macro definition is kept, not printed",
       ESC + "&f1Y" + ESC + "&f0X" + "hidden\r\n" + ESC + "&f1X" + "shown",
       row("shown", 0, first_line)},
      {"a macro executed prints where the cursor stands and moves it",
       ESC + "&f2Y" + ESC + "&f0X" + "mac" + ESC + "&f1X" + "a" + ESC + "&f2X" + "b",
       row("amacb", 0, first_line)},
      {"a macro called leaves the cursor where it was",
       ESC + "&f2Y" + ESC + "&f0X" + "mac" + ESC + "&f1X" + ESC + "&f3X" + "b",
       join(row("mac", 0, first_line), row("b", 0, first_line))},
      {"a macro that runs itself nests three deep at most",
       ESC + "&f7Y" + ESC + "&f0X" + "a" + ESC + "&f2X" + ESC + "&f1X" + ESC + "&f2X",
       row("aaa", 0, first_line)},
  };
  for (const Case& c : cases) {
    const std::vector<Page> pages = pages_of(setup + c.stream);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(marks(pages[0]), c.glyphs) << c.what;
  }
}

TEST(Interpreter, EjectsPagesWhereAPrinterDoes) {
  // A form feed in a row: the rest goes on at the top of the next page, from the left margin.
  std::vector<Page> pages = pages_of(setup + "form\ffeed");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(marks(pages[0]), row("form", 0, first_line));
  EXPECT_EQ(marks(pages[1]), row("feed", 0, first_line));

  // The 52nd line of a 51-line text length starts a page.
  std::string lines;
  for (int n = 0; n < 52; ++n) lines += "r\r\n";
  pages = pages_of(setup + lines);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].glyphs.size(), 51u);
  EXPECT_EQ(pages[0].glyphs.back().y, first_line + 50 * 50);
  EXPECT_EQ(marks(pages[1]), row("r", 0, first_line));

  // An overlay that prints where the cursor stands draws on the page that the line feed ejects,
  // not below its bottom.
  pages = pages_of(setup + ESC + "&f1Y" + ESC + "&f0X" + "o" + ESC + "&f1X" + ESC + "&f4X" + lines);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(marks(pages[0]).back(), (Mark{U'o', 0, first_line + 50 * 50}));

  // A form feed always ejects; a reset and the end of the stream only eject a page with marks.
  EXPECT_EQ(pages_of(setup + "\f\f").size(), 2u);
  EXPECT_EQ(pages_of(setup + "x\f" + ESC + "E").size(), 1u);
  EXPECT_EQ(pages_of(setup + "x" + ESC + "E" + ESC + "E").size(), 1u);
  EXPECT_EQ(pages_of(setup + "x").size(), 1u);
  EXPECT_EQ(pages_of(setup + "   \r\n").size(), 0u);
  EXPECT_EQ(pages_of("").size(), 0u);
}

TEST(Interpreter, TheBandMacroDrawsOnEveryPageAndNotOnBlankStreams) {
  std::vector<render::Rect> bands;
  for (double y = 150; y <= 2250; y += 300)
    bands.push_back({0, y, 3150, 150, render::Fill::shade, 5});

  // The overlay runs in its own environment: text after the eject goes on as the page had it.
  const std::vector<Page> pages = pages_of(support::setup_stream() + ESC + "&l2E" + ESC + "&a0R" +
                                           "a\f\fb\f" + support::job_end_stream);
  ASSERT_EQ(pages.size(), 3u);
  for (const Page& page : pages) EXPECT_EQ(page.rects, bands);
  EXPECT_EQ(marks(pages[0]), row("a", 0, 137.5));
  EXPECT_TRUE(pages[1].glyphs.empty());
  EXPECT_EQ(marks(pages[2]), row("b", 0, 137.5));

  // A set-up and a reset with nothing printed between them make no page.
  EXPECT_TRUE(pages_of(support::setup_stream() + support::job_end_stream).empty());
  // The reset ends the overlay.
  EXPECT_TRUE(pages_of(support::setup_stream() + support::job_end_stream + "x")[0].rects.empty());
}

TEST(Interpreter, RectanglesTakeTheirSizeFillAndShade) {
  const std::vector<Page> pages =
      pages_of(setup + ESC + "*p10x20Y" + ESC + "*c30a40B" + ESC + "*c0P" + ESC + "*c720H" + ESC +
               "*c72V" + ESC + "*c45G" + ESC + "*c2P" + ESC + "*c3G" + ESC + "*c3P" + ESC + "*c1P" +
               ESC + "*c0G" + ESC + "*c2P" + ESC + "*c5P");
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<render::Rect> expected = {
      {10, 20, 30, 40, render::Fill::black, 0},
      {10, 20, 300, 30, render::Fill::shade, 45},
      {10, 20, 300, 30, render::Fill::hatch, 3},
      {10, 20, 300, 30, render::Fill::white, 0},
  };
  EXPECT_EQ(pages[0].rects, expected);
}

TEST(Interpreter, PaperComesFromThePrinterUntilTheStreamSelectsOne) {
  EXPECT_EQ(pages_of(setup + "x")[0].format,
            page_format(render::Paper::letter, render::Orientation::landscape));
  EXPECT_EQ(pages_of(setup + "x", render::Paper::a4)[0].format,
            page_format(render::Paper::a4, render::Orientation::landscape));
  EXPECT_EQ(pages_of(setup + ESC + "&l26A" + "x")[0].format.paper, render::Paper::a4);

  // A4 landscape is lower than letter: a text length of 51 lines is cut to the 49 that fit. Its
  // logical page is letter's, centred on the wider sheet: the same 177 columns, moved right by
  // half of the 208 dots that A4 is wider, with room to spare on the right.
  std::string lines;
  for (int n = 0; n < 50; ++n) lines += "r\r\n";
  EXPECT_EQ(pages_of(setup + lines).size(), 1u);
  EXPECT_EQ(pages_of(setup + lines, render::Paper::a4).size(), 2u);
  EXPECT_EQ(pages_of(setup + std::string(200, 'y'), render::Paper::a4)[0].glyphs.size(), 177u);
  const render::PageFormat a4 = page_format(render::Paper::a4, render::Orientation::landscape);
  EXPECT_NEAR(a4.logical_offset, 60 + 104, 0.5);
  EXPECT_LT(a4.logical_offset + a4.logical_width, a4.sheet_width);
}

TEST(Interpreter, AnyBytesAtAllStayBounded) {
  // A macro longer than a macro may be is dropped whole.
  const std::vector<Page> big =
      pages_of(setup + ESC + "&f3Y" + ESC + "&f0X" + std::string(40000, 'm') + ESC + "&f1X" + ESC +
               "&f2X" + "k");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(marks(big[0]), row("k", 0, first_line));

  // Random bytes, thick with escapes and the commands that eject, draw and define macros.
  std::string noise;
  unsigned state = 12345;
  const std::string pieces[] = {ESC, "&f", "0X", "1X", "2X", "4X", "*c", "P", "\f", "\n", "&p",
                                "X", "(s", "9",  "-",  ".",  "W",  "&l", "O", "A",  "E",  "x"};
  for (int i = 0; i < 200000; ++i) {
    state = state * 1103515245 + 12345;
    noise += (state >> 16) % 3 == 0 ? std::string(1, static_cast<char>(state >> 8))
                                    : pieces[(state >> 16) % std::size(pieces)];
  }
  long pages = 0;
  render::Interpreter interpreter(render::Paper::letter, [&](const Page& page) {
    ++pages;
    EXPECT_LE(page.glyphs.size() + page.rects.size(), render::Interpreter::max_page_items);
  });
  interpreter.feed(reinterpret_cast<const unsigned char*>(noise.data()), noise.size());
  interpreter.finish();
  EXPECT_GT(pages, 0);
  EXPECT_LE(pages, static_cast<long>(noise.size()));
}

}  // namespace
