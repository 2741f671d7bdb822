// Host bytes made readable text: well-formed UTF-8 stays, any other byte shows its PC-8
// character, and counting and cutting go by characters, never through one.

#include "codepage/readable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using codepage::append_utf8;
using codepage::character_count;
using codepage::first_characters;
using codepage::readable_text;

TEST(ReadableText, UnicodeStaysAndEveryOtherByteShowsItsPc8Character) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"main.c", "main.c"},
           {"caf\xC3\xA9.c", "caf\u00E9.c"},                  // UTF-8 as it is
           {"\xF0\x9F\x98\x80", "\U0001F600"},                // four bytes, past the BMP
           {"caf\xE9.c", "caf\u0398.c"},                      // Latin-1 é is PC-8 Θ
           {"\x82t\x82", "\u00E9t\u00E9"},                    // a code page 437 name
           {"\xFF", "\u00A0"},                                // FFh: the no-break space
           {"a\xC3", "a\u251C"},                              // a sequence cut at the end
           {"\xC3(", "\u251C("},                              // a lead byte without its tail
           {"\xC0\xAF", "\u2514\u00BB"},                      // an overlong '/'
           {"\xE0\x80\xAF", "\u03B1\u00C7\u00BB"},            // an overlong '/' in three
           {"\xED\xA0\x80", "\u03C6\u00E1\u00C7"},            // a surrogate
           {"\xF4\x90\x80\x80", "\u2320\u00C9\u00C7\u00C7"},  // past U+10FFFF
           {"\xF8\x88\x80\x80\x80", "\u00B0\u00EA\u00C7\u00C7\u00C7"},  // five bytes
           {"tab\tbell\x07"
            "del\x7F",
            "tab\u25CBbell\u2022del\u2302"},  // control bytes' glyphs
           {std::string("nul\0x", 5), "nul\uFFFDx"},
       }) {
    EXPECT_EQ(readable_text(c.bytes), c.text) << testing::PrintToString(c.bytes);
  }
}

TEST(ReadableText, CountsAndCutsByCharacters) {
  const std::string text = "a\u00E9\u2500\U0001F600z";  // one to four bytes a character
  EXPECT_EQ(character_count(text), 5u);
  EXPECT_EQ(character_count(""), 0u);
  EXPECT_EQ(first_characters(text, 0), "");
  EXPECT_EQ(first_characters(text, 2), "a\u00E9");
  EXPECT_EQ(first_characters(text, 4), "a\u00E9\u2500\U0001F600");
  EXPECT_EQ(first_characters(text, 5), text);
  EXPECT_EQ(first_characters(text, 99), text);
}

TEST(ReadableText, AppendsACharacterInOneToThreeBytesAtTheBoundsOfEachForm) {
  struct Case {
    char32_t code;
    std::string bytes;
  };
  for (const Case& c : std::initializer_list<Case>{
           {U'\0', std::string(1, '\0')},
           {0x7F, "\x7F"},
           {0x80, "\xC2\x80"},
           {0x7FF, "\xDF\xBF"},
           {0x800, "\xE0\xA0\x80"},
           {0x2500, "\xE2\x94\x80"},
           {0xFFFD, "\xEF\xBF\xBD"},
       }) {
    std::string out = "x";
    std::vector<char> bytes;
    EXPECT_EQ(append_utf8(out, c.code), static_cast<int>(c.bytes.size()))
        << std::hex << static_cast<unsigned>(c.code);
    EXPECT_EQ(out, "x" + c.bytes);
    append_utf8(bytes, c.code);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
  }
}

}  // namespace
