// UTF-8 converted 16 bytes at a time: what a run of windows takes and writes, where it stops, and
// that a line converted through them prints as its plain character-by-character model.

#include "listing/text/utf8_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codepage/ascii.h"
#include "listing/text/line_text.h"
#include "support/line_text_model.h"

namespace {

struct Converted {
  bool utf8 = true;
  std::size_t taken = 0;  // bytes of the text
  std::string written;
};

Converted convert(const std::string& text) {
  std::string room(text.size() + 32, '\0');
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  char* out = room.data();
  Converted result;
  result.utf8 = listing::convert_utf8_windows(at, at + text.size(), out);
  result.taken = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(text.data()));
  result.written.assign(room.data(), out);
  return result;
}

std::string times(const std::string& text, std::size_t n) {
  std::string all;
  for (std::size_t i = 0; i < n; ++i) all += text;
  return all;
}

bool windows_convert_here() { return convert(std::string(32, 'a')).taken != 0; }

TEST(Utf8Windows, ConvertWindowsToTheEndOfTheText) {
  if (!windows_convert_here()) GTEST_SKIP() << "this processor lacks the vector instructions";
  const std::string a14 = std::string(14, 'a'), a15 = std::string(15, 'a'),
                    b18 = std::string(18, 'b');
  struct Case {
    const char* what;
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases{
      {"printable ASCII", std::string(40, 'x'), std::string(40, 'x')},
      {"two- and three-byte characters", times("\xC3\xA9\xE2\x94\x80 ", 6),
       times("\x82\xC4 ", 6)},  // "é─ "
      {"a two-byte character across a window's end", a15 + "\xC3\xA9" + b18, a15 + "\x82" + b18},
      {"a three-byte character across the end, two bytes after it", a15 + "\xE2\x95\x90" + b18,
       a15 + "\xCD" + b18},
      {"a three-byte character across the end, one byte after it", a14 + "\xE2\x95\x90" + b18,
       a14 + "\xCD" + b18},
      {"typographic quotes and dashes print as ASCII",
       times("\xE2\x80\x9Cq\xE2\x80\x9D\xE2\x80\x93", 3), "\"q\"-\"q\"-\"q\"-"},
      {"a character in the last bytes, read from a copy", std::string(20, 'a') + "\xC3\xA9x",
       std::string(20, 'a') + "\x82x"},
      {"fewer bytes than a window reads, all from the copy", a14 + "\xE2\x95\x90", a14 + "\xCD"},
      {"one byte", "\xC3\xA9", "\x82"},
      {"characters PC-8 lacks print as \"?\"", times("\xE6\x97\xA5\xC3\xB5\xE2\x82\xAC-", 5),
       times("?\?\?-", 5)},
      {"CJK across windows' ends", times("\xE6\xBC\xA2\xE5\xAD\x97", 7), std::string(14, '?')},
  };
  for (const Case& c : cases) {
    const Converted result = convert(c.text);
    EXPECT_TRUE(result.utf8) << c.what;
    EXPECT_EQ(result.taken, c.text.size()) << c.what;
    EXPECT_EQ(result.written, c.written) << c.what;
  }
}

TEST(Utf8Windows, StopAtTheFirstCharacterTheyLeave) {
  if (!windows_convert_here()) GTEST_SKIP() << "this processor lacks the vector instructions";
  const std::vector<std::pair<const char*, std::string>> left{
      {"a tab", "\t"},
      {"a form feed", "\f"},
      {"a control byte", "\x01"},
      {"a four-byte character", "\xF0\x9F\x98\x80"},
      {"an ellipsis, which prints as three bytes", "\xE2\x80\xA6"},
      {"a character whose glyph is a control byte", "\xE2\x98\xBA"},
      {"C0h, which starts only an overlong form", "\xC0\xAF"},
      {"a byte beyond F4h", "\xF5"},
  };
  // What comes before the character left, and what the windows write of it: the stop falls at a
  // window's start, inside the first window, after a character that crosses into the next one,
  // and in the copy of the last bytes.
  struct Before {
    std::string text;
    std::string written;
  };
  const std::vector<Before> befores{
      {"", ""},
      {std::string(16, 'a'), std::string(16, 'a')},
      {"ab\xC3\xA9", "ab\x82"},
      {std::string(15, 'a') + "\xE2\x95\x90", std::string(15, 'a') + "\xCD"},
      {std::string(20, 'a') + "\xE6\x97\xA5", std::string(20, 'a') + "?"},
  };
  const std::string more = std::string(20, 'c');
  for (const auto& [what, character] : left) {
    for (const Before& before : befores) {
      for (const std::string& after : {more, std::string("c")}) {
        const std::string text = before.text + character + after;
        const Converted result = convert(text);
        EXPECT_TRUE(result.utf8) << what << " after " << before.text.size() << " bytes";
        EXPECT_EQ(result.taken, before.text.size())
            << what << " after " << before.text.size() << " bytes";
        EXPECT_EQ(result.written, before.written)
            << what << " after " << before.text.size() << " bytes";
      }
    }
  }
  // The bytes that end the last character written are taken with it, in place and in the copy.
  const std::string a15 = std::string(15, 'a');
  const Converted in_place = convert(a15 + "\xC3\xA9\t" + std::string(20, 'b'));
  EXPECT_EQ(in_place.taken, 17u);
  EXPECT_EQ(in_place.written, a15 + "\x82");
  const Converted copied = convert(a15 + "\xE2\x95\x90\tb");
  EXPECT_EQ(copied.taken, 18u);
  EXPECT_EQ(copied.written, a15 + "\xCD");
}

TEST(Utf8Windows, FindTextThatIsNotUtf8) {
  if (!windows_convert_here()) GTEST_SKIP() << "this processor lacks the vector instructions";
  const std::string a = std::string(8, 'a'), tail = std::string(24, 'z'),
                    a15 = std::string(15, 'a');
  const std::vector<std::pair<const char*, std::string>> cases{
      {"a continuation byte alone", a + "\x80" + tail},
      {"a lead byte without its continuation", a + "\xC3(" + tail},
      {"a three-byte form cut after two bytes", a + "\xE2\x94z" + tail},
      {"an overlong three-byte form", a + "\xE0\x9F\xBF" + tail},
      {"a surrogate", a + "\xED\xA0\x80" + tail},
      {"a continuation byte after a whole character", a + "\xC3\xA9\xA9" + tail},
      {"a lead byte at a window's end without its continuation", a15 + "\xC3" + tail},
      {"a three-byte form at a window's end cut in the next", a15 + "\xE2\x94z" + tail},
      {"a surrogate at a window's end", a15 + "\xED\xA0\x80" + tail},
      {"a two-byte form cut by the end of the text", std::string(20, 'a') + "\xC3"},
      {"a three-byte form cut by the end of the text", a15 + "\xE2\x94"},
  };
  for (const auto& [what, text] : cases) EXPECT_FALSE(convert(text).utf8) << what;
}

// Every kind of text a source holds, at every length and start up to a few windows, so that each
// place a window can start and stop in it is met: each line prints as its model does.
TEST(Utf8Windows, EveryKindOfTextPrintsAsItsCharacterByCharacterModel) {
  struct Kind {
    const char* what;
    std::vector<std::string> characters;  // taken in turn
  };
  const std::vector<Kind> kinds{
      {"CJK", {"\xE6\xBC\xA2", "\xE5\xAD\x97", "\xE3\x81\xAE", "\xE3\x80\x82", "\xEF\xBC\x8C"}},
      {"accented letters PC-8 lacks", {"\xC3\xB5", "\xC3\xB8", "\xC5\x91", "a", "\xC4\x8D", " "}},
      {"accented letters PC-8 has",
       {"\xC3\xA9", "t", "\xC3\xA9", " ", "\xC3\xBC", "\xC3\x9F", "\xC3\xA7"}},
      {"box drawing",
       {"\xE2\x94\x8C", "\xE2\x94\x80", "\xE2\x94\x80", "\xE2\x94\x90", " ", "\xE2\x95\x90"}},
      {"typographic marks and arrows",
       {"\xE2\x80\x9C", "x", "\xE2\x80\x9D", "\xE2\x80\x94", "\xE2\x86\x92", "\xE2\x80\xA6"}},
      {"emoji", {"\xF0\x9F\x98\x80", "ok", "\xE2\x9C\x93", " "}},
      {"mixed: tabs and ASCII", {"\t", "x = ", "\xC3\xA9", "y;", "\t", "\xE2\x94\x82"}},
  };
  listing::LineText line_text;
  for (const Kind& kind : kinds) {
    for (std::size_t start = 0; start < 4; ++start) {
      for (std::size_t length = 1; length <= 72; ++length) {
        std::string line(start, 'a');
        for (std::size_t i = 0; i < length; ++i)
          line += kind.characters[(i + start) % kind.characters.size()];
        std::size_t prefix = 0;
        while (prefix < line.size() && line[prefix] >= 0x20 && line[prefix] <= 0x7E) ++prefix;
        line_text.take(io::LinePiece{line, prefix, true}, false);
        ASSERT_EQ(std::string(line_text.text()), support::model_line_text(line).text)
            << kind.what << ", " << start << " bytes of ASCII and " << length << " characters";
      }
    }
  }
  // ASCII lines with one comment of UTF-8, as sources hold them.
  for (const Kind& kind : kinds) {
    for (std::size_t indent = 0; indent < 20; ++indent) {
      std::string line = std::string(indent, ' ') + "count += next(table[i]); /* ";
      for (const std::string& character : kind.characters) line += character;
      line += " */";
      line_text.take(io::LinePiece{line, line.find("/*") + 3, true}, false);
      ASSERT_EQ(std::string(line_text.text()), support::model_line_text(line).text)
          << kind.what << ", comment";
    }
  }
}

// Lines of pieces that reach every path: windows, the characters they leave, lines that are not
// UTF-8. Each line prints as the model does, whatever the processor.
TEST(Utf8Windows, LinesPrintAsTheirCharacterByCharacterModel) {
  // Most pieces are what windows take; now and then one they leave, and in one line of eight
  // one that breaks UTF-8.
  const std::vector<std::string> common{
      "a",        "word ",        "\xC3\xA9", "\xE2\x94\x80", "\xE2\x95\x94\xE2\x95\x90",
      "\xC2\xBD", "\xE2\x80\x9C", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBD"};
  const std::vector<std::string> rare{"\t",           "\t\t",         "\f",
                                      "\x01",         "\x7F",         "\xE2\x80\xA6",
                                      "\xE2\x82\xAC", "\xE2\x98\xBA", "\xF0\x9F\x98\x80"};
  const std::vector<std::string> broken{"\x80",         "\xC3", "\xED\xA0\x80",
                                        "\xE0\x80\xAF", "\xFF", "\xC0\xAF"};
  std::uint32_t state = 2463534242u;
  const auto next = [&state](std::size_t bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % bound;
  };
  listing::LineText line_text;
  for (int n = 0; n < 4000; ++n) {
    std::string line;
    const bool breaks = next(8) == 0;
    const std::size_t count = next(80);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t roll = next(32);
      const std::vector<std::string>& from = roll == 0 && breaks ? broken
                                             : roll < 3          ? rare
                                                                 : common;
      line += from[next(from.size())];
    }
    std::size_t prefix = 0;
    while (prefix < line.size() && line[prefix] >= 0x20 && line[prefix] <= 0x7E) ++prefix;
    line_text.take(io::LinePiece{line, prefix, true}, false);
    const support::ModelLineText model = support::model_line_text(line);
    ASSERT_EQ(std::string(line_text.text()), model.text) << "line " << n;
    ASSERT_EQ(line_text.cuts(), model.cuts) << "line " << n;
    const bool control = std::any_of(model.text.begin(), model.text.end(), [](char c) {
      return codepage::is_control_byte(static_cast<unsigned char>(c));
    });
    if (control) {
      ASSERT_TRUE(line_text.may_hold_control_bytes()) << "line " << n;
    }
  }
}

}  // namespace
