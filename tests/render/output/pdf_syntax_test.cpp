// The pieces of PDF syntax the writer puts together: numbers, strings that must survive a
// reader's tokenizer byte for byte, text strings of any language, and dates.
#include "render/output/pdf_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(PdfSyntax, NumbersAreRoundedToThreeDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{12, "12"}, Case{0.95, "0.95"}, Case{-14.4, "-14.4"}, Case{0, "0"},
                        Case{0.0004, "0"}, Case{-0.0004, "0"}, Case{0.0005, "0.001"},
                        Case{841.889764, "841.89"}, Case{595.275591, "595.276"}, Case{-36, "-36"},
                        Case{1e12, "1000000000000"}, Case{NAN, "0"}, Case{INFINITY, "0"}}) {
    std::string out = "x ";
    render::append_number(out, c.value);
    EXPECT_EQ(out, std::string("x ") + c.text) << c.value;
  }
}

// A literal string ends at an unescaped bracket, and a reader turns a bare CR into LF: those
// bytes are escaped, every other byte stays as it is.
TEST(PdfSyntax, LiteralStringsEscapeWhatAReaderWouldChange) {
  struct Case {
    std::string bytes, literal;
  };
  for (const Case& c : {Case{"", "()"}, Case{"plain text", "(plain text)"},
                        Case{"f(x) = (a)", "(f\\(x\\) = \\(a\\))"}, Case{")(", "(\\)\\()"},
                        Case{"C:\\DOS\\", "(C:\\\\DOS\\\\)"}, Case{"a\nb\rc", "(a\\nb\\rc)"},
                        Case{std::string("\x00\x01\x1b\x7f\xfe\xff", 6),
                             std::string("(\x00\x01\x1b\x7f\xfe\xff)", 8)}}) {
    std::string out;
    render::append_literal(out, c.bytes);
    EXPECT_EQ(out, c.literal) << testing::PrintToString(c.bytes);
  }
}

// Document and outline texts: ASCII as it stands, anything else as UTF-16 with its mark, the
// same from UTF-8 and from code points.
TEST(PdfSyntax, TextStringsAreAsciiOrUtf16) {
  struct Case {
    std::string utf8;
    std::u32string code_points;
    std::string text;
  };
  for (const Case& c :
       {Case{"*.C", U"*.C", "(*.C)"}, Case{"(x)", U"(x)", "(\\(x\\))"},
        Case{"caf\u00E9", U"caf\u00E9", "<FEFF00630061006600E9>"},
        Case{"\u2500\u2510", U"\u2500\u2510", "<FEFF25002510>"},
        Case{"\U0001F600", U"\U0001F600", "<FEFFD83DDE00>"},
        Case{"tab\there", U"tab\there", "<FEFF00740061006200090068006500720065>"}}) {
    std::string from_utf8, from_code_points;
    render::append_text_string(from_utf8, c.utf8);
    render::append_text_string(from_code_points, c.code_points);
    EXPECT_EQ(from_utf8, c.text) << c.utf8;
    EXPECT_EQ(from_code_points, c.text) << c.utf8;
  }
  // A byte that is no UTF-8 stands for itself.
  std::string out;
  render::append_text_string(out, std::string("a\xE9", 2));
  EXPECT_EQ(out, "<FEFF006100E9>");
}

TEST(PdfSyntax, DatesAreWrittenAsPdfDates) {
  struct Case {
    const char* iso;
    const char* pdf;
  };
  for (const Case& c :
       {Case{"2026-12-23T14:05:09+01:00", "D:20261223140509+01'00'"},
        Case{"1999-01-02T03:04:05-05:30", "D:19990102030405-05'30'"},
        Case{"2026-12-23T14:05:09Z", ""}, Case{"", ""}, Case{"2026-12-23 14:05:09+01:00", ""}}) {
    EXPECT_EQ(render::pdf_date_string(c.iso), c.pdf) << c.iso;
  }
}

}  // namespace
