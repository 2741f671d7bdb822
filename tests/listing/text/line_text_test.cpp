// What the characters of a source line print as: UTF-8 lines in PC-8, other lines byte for byte,
// tabs as blanks, and every control byte as its glyph. Each line goes through the whole listing.

#include "listing/text/line_text.h"

#include <gtest/gtest.h>

#include "listing/listed_file.h"
#include "support/pcl_stream.h"

namespace {

using support::CRLF;
using support::listed_stream;
using support::transparent;

// A numbered row is five digits, two blanks, the text and the line end. The number comes as text,
// so a case states the digits it expects and does not compute them.
std::string row(const std::string& number, const std::string& text) {
  return number + "  " + text + CRLF;
}
std::string first_row(const std::string& text) { return row("00001", text); }
// A row that continues a line has seven blanks in place of the five digits and two blanks, so its
// text starts in the same column as the row above.
std::string more(const std::string& text) { return "       " + text + CRLF; }
std::string blanks(std::size_t n) { return std::string(n, ' '); }

struct Case {
  const char* what;
  std::string line;      // the first line of the file, without its line end
  std::string expected;  // the stream it prints after the page header
};

// Each case is listed in a run of its own, so its numbering starts at 00001 on page 1. The line
// end is added here, and a case that fails does not stop those after it.
void expect_rows(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(listed_stream(c.line + "\n"), c.expected) << c.what;
}

TEST(LineText, Utf8LinesPrintInPc8) {
  // The letters written out in the cases reach the listing as UTF-8 only if the compiler keeps
  // them so. A hex escape takes in every hex digit after it, so a literal is split where a digit
  // or a letter from A to F follows: "\xF1" and then "0". In the split case, 149 letters and two é
  // make 151 characters in 153 bytes; the row takes 150 characters, and the second é goes to the
  // next row.
  expect_rows({
      {"code page 437 letters", "café — done", first_row("caf\x82 - done")},
      {"symbols", "π ≈ 3.14 ±0, 20 °C",
       first_row("\xE3 \xF7 3.14 \xF1"
                 "0, 20 \xF8"
                 "C")},
      {"no-break space", "a\u00A0b",
       first_row("a\xFF"
                 "b")},
      {"single quotes and prime", "‘a’ ‚b‛ 5′", first_row("'a' 'b' 5'")},
      {"double quotes and double prime", "“a” „b‟ 5″", first_row("\"a\" \"b\" 5\"")},
      {"dashes and minus", "‐‑‒–—―−", first_row("-------")},
      {"ellipsis", "wait…", first_row("wait...")},
      {"characters PC-8 lacks", "日本 € 😀 ő", first_row("?? ? ? ?")},
      {"byte order mark inside the file", "a\uFEFF", first_row("a?")},
      {"the split counts characters, not bytes", std::string(149, 'a') + "éé",
       first_row(std::string(149, 'a') + "\x82") + more("\x82")},
      {"150 characters fill one row", std::string(148, 'a') + "éé",
       first_row(std::string(148, 'a') + "\x82\x82")},
      // U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFD, U+10000, U+10FFFF: each well-formed.
      {"the first and last character of each length",
       "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F"
       "\xBF\xBF",
       first_row("????????")},
  });
}

// A named encoding decides how every line's bytes are read, whatever they would pass for.
TEST(LineText, ANamedEncodingReadsEveryLineSo) {
  using listing::SourceEncoding;
  struct Named {
    const char* what;
    SourceEncoding encoding;
    // The whole file with its line end, unlike Case::line, to which expect_rows adds one.
    std::string content;
    std::string expected;
  };
  const Named cases[] = {
      {"Latin-1 letters", SourceEncoding::latin1, "caf\xE9 \xB5 \xF7 \xFF\n",
       first_row("caf\x82 \xE6 \xF6 \x98")},
      {"Latin-1 without a PC-8 glyph", SourceEncoding::latin1, "\xA9 \xC3\n", first_row("? ?")},
      {"Latin-1's C1 controls are no ellipsis", SourceEncoding::latin1, "\x85\x9B\n",
       first_row("??")},
      {"Latin-1 over a line that passes for UTF-8", SourceEncoding::latin1, "caf\xC3\xA9\n",
       first_row("caf??")},
      {"Latin-1 keeps a byte order mark as letters", SourceEncoding::latin1, "\xEF\xBB\xBFx\n",
       first_row("\x8B\xAF\xA8x")},
      {"CP1252 marks", SourceEncoding::cp1252, "\x93q\x94 \x91s\x92 \x96\x97 \x85\n",
       first_row("\"q\" 's' -- ...")},
      {"CP1252 letters above 9Fh as Latin-1", SourceEncoding::cp1252, "caf\xE9\n",
       first_row("caf\x82")},
      {"CP1252 without a PC-8 glyph, and its unused bytes", SourceEncoding::cp1252,
       "\x80\x81\x8D\x9D\n", first_row("????")},
      {"CP1252's bullet is PC-8's 07h glyph, sent as data", SourceEncoding::cp1252, "\x95 a\n",
       "00001  " + transparent('\x07') + " a" + CRLF},
      {"CP437 over a line that passes for UTF-8", SourceEncoding::cp437, "caf\xC3\xA9\n",
       first_row("caf\xC3\xA9")},
      {"UTF-8 shows a stray byte as ?", SourceEncoding::utf8,
       "a\xC3\xA9\xFF"
       "b\xE9\n",
       first_row("a\x82?b?")},
      {"UTF-8 drops the byte order mark", SourceEncoding::utf8, "\xEF\xBB\xBFx\n", first_row("x")},
      {"every encoding leaves ASCII and tabs", SourceEncoding::cp1252, "\tx\xE9\ty\n",
       first_row(blanks(8) + "x\x82" + blanks(6) + "y")},
  };
  for (const Named& c : cases)
    EXPECT_EQ(listed_stream(c.content, c.encoding), c.expected) << c.what;
}

// A line longer than one read comes in pieces; a byte that ends one piece and would start a UTF-8
// character is still its own character in a single-byte encoding, and one cut in a UTF-8 source
// still waits for the rest of it.
TEST(LineText, ANamedEncodingReadsAcrossPieces) {
  using listing::SourceEncoding;
  struct Pieces {
    SourceEncoding encoding;
    std::string first, second;
    // Only the joined text is compared, so a case does not pin down which of the two pieces shows
    // a character that was cut.
    std::string expected;  // the texts of both pieces, one after the other
  };
  const Pieces cases[] = {
      {SourceEncoding::latin1, "ab\xE9",
       "\xE9"
       "c",
       "ab\x82\x82"
       "c"},
      {SourceEncoding::latin1, "ab\xC3", "\xA9", "ab??"},  // Ã and ©, not the UTF-8 é
      {SourceEncoding::cp1252, "x\x93", "y\x94", "x\"y\""},
      {SourceEncoding::utf8, "ab\xC3",
       "\xA9"
       "c",
       "ab\x82"
       "c"},
      {SourceEncoding::utf8, "ab\xC3", "c", "ab?c"},
  };
  for (const Pieces& c : cases) {
    listing::LineText line;
    // The encoding is named before the first piece is taken, so both pieces are read by it.
    line.read_as(c.encoding);
    // The index of the first byte outside these letters, 2 for "ab\xE9" and 1 for "x\x93". A new
    // case that starts with another letter needs that letter in the set, and a first piece made
    // only of these letters would give npos.
    const std::size_t printable = c.first.find_first_not_of("abcxy");  // the printable start
    line.take(io::LinePiece{c.first, printable, false}, true);
    // Copied out before take_next(), after which text() gives the second piece alone.
    std::string text(line.text());
    // The 0 claims no printable start, even where the piece has one, as "y\x94" does.
    line.take_next(io::LinePiece{c.second, 0, true});
    text += line.text();
    EXPECT_EQ(text, c.expected) << testing::PrintToString(c.first + c.second);
  }
}

// One malformed sequence anywhere turns the whole line into plain bytes: in the last case é stays
// C3 A9 because FF follows it. The overlong cases sit just below the limit of their length: C1 BF
// would be U+007F, E0 9F BF U+07FF and F0 8F BF BF U+FFFF, each of which has a shorter form.
TEST(LineText, OtherLinesStayByteForByte) {
  expect_rows({
      {"Latin-1", "caf\xE9", first_row("caf\xE9")},
      {"code page 437 box", "\xC9\xCD\xBB", first_row("\xC9\xCD\xBB")},
      {"overlong slash",
       "a\xC0\xAF"
       "b",
       first_row("a\xC0\xAF"
                 "b")},
      {"overlong three-byte form", "\xE0\x80\xAF", first_row("\xE0\x80\xAF")},
      {"surrogate", "\xED\xA0\x80", first_row("\xED\xA0\x80")},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", first_row("\xF4\x90\x80\x80")},
      {"overlong two-byte form, its highest", "\xC1\xBF", first_row("\xC1\xBF")},
      {"overlong three-byte form, its highest", "\xE0\x9F\xBF", first_row("\xE0\x9F\xBF")},
      {"overlong four-byte form, its highest", "\xF0\x8F\xBF\xBF", first_row("\xF0\x8F\xBF\xBF")},
      {"last surrogate", "\xED\xBF\xBF", first_row("\xED\xBF\xBF")},
      {"lead byte beyond F4h", "\xF5\x80\x80\x80", first_row("\xF5\x80\x80\x80")},
      {"continuation byte alone",
       "a\x80"
       "b",
       first_row("a\x80"
                 "b")},
      {"second byte no continuation byte", "\xC3(", first_row("\xC3(")},
      {"third byte no continuation byte",
       "\xE2\x94"
       "A",
       first_row("\xE2\x94"
                 "A")},
      {"fourth byte no continuation byte",
       "\xF0\x9F\x98"
       "A",
       first_row("\xF0\x9F\x98"
                 "A")},
      {"cut short at the end", "ab\xE2\x80", first_row("ab\xE2\x80")},
      {"two bytes cut short", "ab\xC3", first_row("ab\xC3")},
      {"four bytes cut short", "ab\xF0\x9F\x98", first_row("ab\xF0\x9F\x98")},
      {"well-formed then not", "é\xFF", first_row("\xC3\xA9\xFF")},
  });
}

TEST(LineText, ByteOrderMarkIsDroppedAtTheStartOfTheFileOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(listed_stream(bom + "abc\n" + bom + "def\n"), first_row("abc") + row("00002", "?def"));
  // A line that holds the mark alone still gets its numbered row, with no text.
  EXPECT_EQ(listed_stream(bom + "\n"), first_row(""));
  EXPECT_EQ(listed_stream("abc\n" + bom + "def\n"), first_row("abc") + row("00002", "?def"));
  // Dropping the mark does not make the line UTF-8: the lone E9 is still passed on as it stands.
  EXPECT_EQ(listed_stream(bom + "caf\xE9\n"), first_row("caf\xE9"));
}

// A tab adds 8 - (n mod 8) blanks after n printed characters: 5 after "abc", 8 after "12345678".
// An é counts as one and an ellipsis as three. After 148 letters the tab adds 4 blanks, two to
// fill the row of 150 and two that start the next. In the form feed case, x and the form feed make
// n = 2, hence 6 blanks on the new page.
TEST(LineText, TabsStopEveryEightColumnsFromTheLinesFirstCharacter) {
  expect_rows({
      {"at column 1", "\tx", first_row(blanks(8) + "x")},
      {"at column 4", "abc\tx", first_row("abc" + blanks(5) + "x")},
      {"at column 8", "1234567\tx", first_row("1234567" + blanks(1) + "x")},
      {"at column 9", "12345678\tx", first_row("12345678" + blanks(8) + "x")},
      {"two in a row", "a\t\tb", first_row("a" + blanks(15) + "b")},
      {"a run that indents", "\t\t\tx", first_row(blanks(24) + "x")},
      {"a run after text", "abc\t\t\tx", first_row("abc" + blanks(21) + "x")},
      {"a run that ends the line", "ab\t\t", first_row("ab" + blanks(14))},
      {"a run in a UTF-8 line", "é\t\t\tx", first_row("\x82" + blanks(23) + "x")},
      {"after a UTF-8 letter", "é\tx", first_row("\x82" + blanks(7) + "x")},
      {"after an ellipsis", "…\tx", first_row("..." + blanks(5) + "x")},
      {"text after a tab up to a UTF-8 letter", "\tcafé\tx",
       first_row(blanks(8) + "caf\x82" + blanks(4) + "x")},
      {"in a code page 437 line", "\x82\tx", first_row("\x82" + blanks(7) + "x")},
      {"the split counts the blanks", std::string(148, 'a') + "\tb",
       first_row(std::string(148, 'a') + blanks(2)) + more(blanks(2) + "b")},
      // The form feed is still a character of the line when its tabs are expanded.
      {"after a form feed", "x\f\ty",
       first_row("x") + support::FF + support::header_of_page(2) + more(blanks(6) + "y")},
  });
}

// Expected glyphs go through transparent(), which marks the byte as data for the printer, so that
// 1Bh shows its glyph and starts no command.
TEST(LineText, ControlBytesPrintAsTheirGlyphs) {
  std::string raw;
  std::string raw_expected;
  for (int b = 0x00; b <= 0x7F; ++b) {
    if (b >= 0x20 && b < 0x7F) continue;
    if (b == '\t' || b == '\n' || b == '\f' || b == '\r') continue;  // tab, line ends, form feed
    raw += static_cast<char>(b);
    raw_expected += transparent(static_cast<char>(b));
  }
  // All of 01h to 1Fh belong here, even the four bytes left out of raw: in UTF-8 a glyph such as ○
  // is a character of its own, not the tab whose byte it prints as.
  std::string glyphs_expected;
  for (int b = 0x01; b <= 0x1F; ++b) glyphs_expected += transparent(static_cast<char>(b));
  glyphs_expected += transparent('\x7F');
  // In the case with ○ and ♀, the glyph sent as 09h takes one column, so the real tab after it
  // adds 7 blanks, and the 0Ch sent for ♀ starts no new page.
  expect_rows({
      {"every control byte a line can hold", raw, first_row(raw_expected)},
      {"the glyphs of 01h-1Fh and 7Fh in UTF-8", "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂",
       first_row(glyphs_expected)},
      {"a glyph is never a tab or a form feed", "○\t♀",
       first_row(transparent('\x09') + blanks(7) + transparent('\x0C'))},
      {"shift-out between letters",
       "a\x0E"
       "b",
       first_row("a" + transparent('\x0E') + "b")},
      {"ASCII controls in a UTF-8 line",
       "é\x1B"
       "E",
       first_row("\x82" + transparent('\x1B') + "E")},
      {"a control byte in a line with a tab",
       "\ta\x1B"
       "b",
       first_row(blanks(8) + "a" + transparent('\x1B') + "b")},
  });
}

}  // namespace
