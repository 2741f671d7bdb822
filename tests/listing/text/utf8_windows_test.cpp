// UTF-8 converted many bytes at a time: what a run of windows takes and writes, where it stops, and
// that a line converted through them prints as its plain character-by-character model, for every
// way of converting windows that this processor runs.

#include "listing/text/utf8_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "listing/text/line_text.h"
#include "support/line_text_model.h"

namespace {

// Runs texts through the window converter and checks three things it reports: how many bytes it
// took, what it wrote, and whether it met malformed UTF-8. Taking less than the whole text is not
// an error, since a window it cannot handle is left to the caller. The last test therefore checks
// the full path, comparing LineText with a plain model on thousands of generated lines. The tests
// that look at windows directly are skipped where the processor cannot run them, while the
// comparison with the model runs everywhere.
struct Converted {
  bool utf8 = true;
  std::size_t taken = 0;  // bytes of the text
  std::string written;
};

Converted convert(const listing::Utf8WindowsWay& way, const std::string& text) {
  std::string room(text.size() + 32, '\0');
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  char* out = room.data();
  Converted result;
  result.utf8 = way.convert(at, at + text.size(), out);
  result.taken = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(text.data()));
  result.written.assign(room.data(), out);
  return result;
}

std::string times(const std::string& text, std::size_t n) {
  std::string all;
  for (std::size_t i = 0; i < n; ++i) all += text;
  return all;
}

// The ways of converting windows that a line is tested through: each that this processor runs, or
// the fastest alone (none, the line's own loop) where it runs none.
std::vector<listing::Utf8WindowsWay> line_ways() {
  std::vector<listing::Utf8WindowsWay> ways = listing::utf8_windows_ways();
  if (ways.empty()) ways.push_back({"the fastest", listing::convert_utf8_windows});
  return ways;
}

// A text that the ASCII before it puts at `offset` from the start of the windows.
std::string at_offset(std::size_t offset, const std::string& text) {
  return std::string(offset, 'a') + text;
}

TEST(Utf8Windows, ConvertWindowsToTheEndOfTheText) {
  const std::vector<listing::Utf8WindowsWay> ways = listing::utf8_windows_ways();
  if (ways.empty()) GTEST_SKIP() << "this processor lacks the vector instructions";
  const std::string a14 = std::string(14, 'a'), a15 = std::string(15, 'a'),
                    b18 = std::string(18, 'b');
  struct Case {
    const char* what;
    std::string text;
    std::string written;
  };
  std::vector<Case> cases{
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
      // "┌─┐│└┘├┤┬┴┼═║╔╗╚╝█▓▒░■▀▄▌▐" four times: more than one window of 64 bytes.
      {"box drawing, blocks and shapes",
       times("\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\xE2\x94\x82\xE2\x94\x94\xE2\x94\x98\xE2\x94\x9C"
             "\xE2\x94\xA4\xE2\x94\xAC\xE2\x94\xB4\xE2\x94\xBC\xE2\x95\x90\xE2\x95\x91\xE2\x95\x94"
             "\xE2\x95\x97\xE2\x95\x9A\xE2\x95\x9D\xE2\x96\x88\xE2\x96\x93\xE2\x96\x92\xE2\x96\x91"
             "\xE2\x96\xA0\xE2\x96\x80\xE2\x96\x84\xE2\x96\x8C\xE2\x96\x90",
             4),
       times("\xDA\xC4\xBF\xB3\xC0\xD9\xC3\xB4\xC2\xC1\xC5\xCD\xBA\xC9\xBB\xC8\xBC\xDB\xB2\xB1\xB0"
             "\xFE\xDF\xDC\xDD\xDE",
             4)},
      // U+0080 (a C1 control), no-break space, ÿ, ½, µ, and box drawing the table lacks (╭,
      // U+256D).
      {"Latin-1 and box drawing without a byte",
       times("\xC2\x80\xC2\xA0\xC3\xBF\xC2\xBD\xC2\xB5\xE2\x95\xAD=", 8),
       times("?\xFF\x98\xAB\xE6?=", 8)},
      // Ж, ő, ẞ and 漢: blocks of two and three bytes without any PC-8 byte.
      {"blocks that print as \"?\"", times("\xD0\x96\xC5\x91\xE1\xBA\x9E\xE6\xBC\xA2.", 8),
       times("????.", 8)},
  };
  // A character ends a window of 64 bytes, or is cut by it one or two bytes from its end; texts
  // as long as such windows, a byte more and a byte less, the last read from the text's end.
  for (const std::size_t offset : {61u, 62u, 63u, 64u, 125u, 126u, 127u}) {
    for (const std::string& after : {std::string(3, 'b'), std::string(40, 'b')}) {
      cases.push_back({"a box character in a window's last bytes",
                       at_offset(offset, "\xE2\x95\x90") + after,
                       at_offset(offset, "\xCD") + after});
      cases.push_back({"a letter in a window's last bytes", at_offset(offset, "\xC3\xA9") + after,
                       at_offset(offset, "\x82") + after});
    }
  }
  // As the one accented word of a comment, a character before a run of ASCII; more than one.
  const std::string z20 = std::string(20, 'z');
  cases.push_back({"characters each before a run of ASCII",
                   times("\xC3\xA9" + z20 + "\xE2\x95\x90" + std::string(13, 'z'), 3),
                   times("\x82" + z20 + "\xCD" + std::string(13, 'z'), 3)});
  cases.push_back({"a character PC-8 lacks before a run of ASCII", "\xC3\xB5" + z20, "?" + z20});
  for (const std::size_t length : {63u, 64u, 65u, 66u, 67u, 129u})
    cases.push_back({"a letter and ASCII to a length about a window's",
                     "\xC3\xA9" + std::string(length - 2, 'z'),
                     "\x82" + std::string(length - 2, 'z')});
  for (const listing::Utf8WindowsWay& way : ways) {
    for (const Case& c : cases) {
      const Converted result = convert(way, c.text);
      EXPECT_TRUE(result.utf8) << way.name << ": " << c.what << ", " << c.text.size() << " bytes";
      EXPECT_EQ(result.taken, c.text.size())
          << way.name << ": " << c.what << ", " << c.text.size() << " bytes";
      EXPECT_EQ(result.written, c.written)
          << way.name << ": " << c.what << ", " << c.text.size() << " bytes";
    }
  }
}

TEST(Utf8Windows, StopAtTheFirstCharacterTheyLeave) {
  const std::vector<listing::Utf8WindowsWay> ways = listing::utf8_windows_ways();
  if (ways.empty()) GTEST_SKIP() << "this processor lacks the vector instructions";
  const std::vector<std::pair<const char*, std::string>> left{
      {"a tab", "\t"},
      {"a form feed", "\f"},
      {"a control byte", "\x01"},
      {"a four-byte character", "\xF0\x9F\x98\x80"},
      {"an ellipsis, which prints as three bytes", "\xE2\x80\xA6"},
      {"a character whose glyph is a control byte", "\xE2\x98\xBA"},
      {"C0h, which starts only an overlong form", "\xC0\xAF"},
      {"a byte beyond F4h", "\xF5"},
      {"a Latin-1 character whose glyph is a control byte (the pilcrow)", "\xC2\xB6"},
      {"a shape whose glyph is a control byte (a black triangle)", "\xE2\x96\xB2"},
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
      {std::string(62, 'a') + "\xE2\x95\x90", std::string(62, 'a') + "\xCD"},
      {times("\xE2\x95\x90", 30), std::string(30, '\xCD')},
      {"\xC3\xA9" + std::string(20, 'a'), "\x82" + std::string(20, 'a')},
  };
  // After it, bytes that windows of 16 and of 64 read in place, or that come from the text's end.
  const std::vector<std::string> afters{std::string(20, 'c'), std::string(80, 'c'), "c"};
  for (const listing::Utf8WindowsWay& way : ways) {
    for (const auto& [what, character] : left) {
      for (const Before& before : befores) {
        for (const std::string& after : afters) {
          const std::string text = before.text + character + after;
          const Converted result = convert(way, text);
          EXPECT_TRUE(result.utf8)
              << way.name << ": " << what << " after " << before.text.size() << " bytes";
          EXPECT_EQ(result.taken, before.text.size())
              << way.name << ": " << what << " after " << before.text.size() << " bytes";
          EXPECT_EQ(result.written, before.written)
              << way.name << ": " << what << " after " << before.text.size() << " bytes";
        }
      }
    }
    // The bytes that end the last character written are taken with it, in place and in the copy.
    const std::string a15 = std::string(15, 'a');
    const Converted in_place = convert(way, a15 + "\xC3\xA9\t" + std::string(20, 'b'));
    EXPECT_EQ(in_place.taken, 17u) << way.name;
    EXPECT_EQ(in_place.written, a15 + "\x82") << way.name;
    const Converted copied = convert(way, a15 + "\xE2\x95\x90\tb");
    EXPECT_EQ(copied.taken, 18u) << way.name;
    EXPECT_EQ(copied.written, a15 + "\xCD") << way.name;
  }
}

TEST(Utf8Windows, FindTextThatIsNotUtf8) {
  const std::vector<listing::Utf8WindowsWay> ways = listing::utf8_windows_ways();
  if (ways.empty()) GTEST_SKIP() << "this processor lacks the vector instructions";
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
      {"a lead byte at a wide window's end without its continuation", at_offset(63, "\xC3" + tail)},
      {"a box character cut in a wide window's last bytes", at_offset(62, "\xE2\x94z" + tail)},
      {"a box character cut after its second byte", times("\xE2\x95\x90", 5) + "\xE2\x95z" + tail},
      {"a continuation byte alone after a wide window of box drawing",
       times("\xE2\x95\x90", 22) + "\x80" + tail},
      {"a lead byte of a block without bytes, not continued", a + "\xC5(" + tail},
      {"a CJK character cut after two bytes", a + "\xE6\x97z" + tail},
      {"a lead byte first, before a run of ASCII", "\xC3(" + tail},
      {"a continuation byte first, before a run of ASCII", "\x80" + tail},
      {"a run of ASCII after a character, then a lead byte alone",
       "\xC3\xA9" + tail + "\xC3(" + tail},
      {"a CJK lead byte before ASCII and a continuation byte", a + "\xE6(\x80" + tail},
      {"a box character's lead byte and second byte apart", a + "\xE2(\x94\x80" + tail},
      {"a box character cut by the end of a text of a window's length", at_offset(62, "\xE2\x95")},
  };
  for (const listing::Utf8WindowsWay& way : ways) {
    for (const auto& [what, text] : cases)
      EXPECT_FALSE(convert(way, text).utf8) << way.name << ": " << what;
  }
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
      // Groups of 12 bytes, so that the ends of windows of 64 bytes fall at every place in them.
      {"box drawing with Latin-1 letters",
       {"\xE2\x95\x90", "\xE2\x95\x90", " ", "\xE2\x95\x97", "\xC3\xA9"}},
      {"box drawing with glyphs of control bytes (\"\xC2\xB6\", \"\xE2\x96\xB2\")",
       {"\xE2\x96\xB2", "\xE2\x94\x80", "\xC2\xB6", "x", "\xE2\x96\x88"}},
      {"blocks without PC-8 bytes", {"\xD0\x96", "\xC5\x91", "\xE1\xBA\x9E", "b"}},
  };
  for (const listing::Utf8WindowsWay& way : line_ways()) {
    listing::LineText line_text(way.convert);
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
              << way.name << ": " << kind.what << ", " << start << " bytes of ASCII and " << length
              << " characters";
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
            << way.name << ": " << kind.what << ", comment";
      }
    }
  }
}

// Lines of pieces that reach every path: windows, the characters they leave, lines that are not
// UTF-8. Each line prints as the model does, whatever the processor.
TEST(Utf8Windows, LinesPrintAsTheirCharacterByCharacterModel) {
  // Most pieces are what windows take; now and then one they leave, and in one line of eight
  // one that breaks UTF-8.
  const std::vector<std::string> common{"a",
                                        "word ",
                                        "\xC3\xA9",
                                        "\xE2\x94\x80",
                                        "\xE2\x95\x94\xE2\x95\x90",
                                        "\xC2\xBD",
                                        "\xE2\x80\x9C",
                                        "\xDF\xBF",
                                        "\xE0\xA0\x80",
                                        "\xEF\xBF\xBD",
                                        "\xE2\x96\x88",
                                        "\xD0\x96",
                                        "\xE1\xBA\x9E",
                                        "\xE6\xBC\xA2",
                                        "\xC2\x80"};
  const std::vector<std::string> rare{"\t",           "\t\t",         "\f",
                                      "\x01",         "\x7F",         "\xE2\x80\xA6",
                                      "\xE2\x82\xAC", "\xE2\x98\xBA", "\xF0\x9F\x98\x80",
                                      "\xC2\xB6",     "\xE2\x96\xB2"};
  const std::vector<std::string> broken{"\x80", "\xC3",     "\xED\xA0\x80", "\xE0\x80\xAF",
                                        "\xFF", "\xC0\xAF", "\xE2\x94",     "\xC5"};
  for (const listing::Utf8WindowsWay& way : line_ways()) {
    std::uint32_t state = 2463534242u;
    const auto next = [&state](std::size_t bound) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      return state % bound;
    };
    listing::LineText line_text(way.convert);
    int in_rows = 0;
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
      ASSERT_EQ(std::string(line_text.text()), model.text) << way.name << ": line " << n;
      ASSERT_EQ(line_text.cuts(), model.cuts) << way.name << ": line " << n;
      const bool control = std::any_of(model.text.begin(), model.text.end(), [](char c) {
        return codepage::is_control_byte(static_cast<unsigned char>(c));
      });
      if (control) {
        ASSERT_TRUE(line_text.may_hold_control_bytes()) << way.name << ": line " << n;
      }
      // Taken into a row of its own, with room for at most `most` bytes: the same text, at the
      // row only where it fits and holds no form feed and no control byte.
      const std::size_t most = 40 + static_cast<std::size_t>(n) % 120;
      std::vector<char> row(listing::LineText::room_in_row(line.size()) + 1);
      const bool in_row =
          line_text.take_into_row(io::LinePiece{line, prefix, true}, false, row.data(), most);
      ASSERT_EQ(std::string(line_text.text()), model.text) << way.name << ": line " << n;
      ASSERT_EQ(line_text.cuts(), model.cuts) << way.name << ": line " << n;
      ASSERT_TRUE(!control || line_text.may_hold_control_bytes()) << way.name << ": line " << n;
      if (in_row) {
        ASSERT_EQ(line_text.text().data(), row.data()) << way.name << ": line " << n;
        ASSERT_LE(model.text.size(), most) << way.name << ": line " << n;
        ASSERT_TRUE(model.cuts.empty() && !control) << way.name << ": line " << n;
      }
      in_rows += in_row ? 1 : 0;
    }
    // Many of the lines are UTF-8 that windows take whole into their rows, where there are any.
    if (!listing::utf8_windows_ways().empty()) {
      EXPECT_GT(in_rows, 200) << way.name;
    }
  }
}

}  // namespace
