// Code page 437: its ASCII side (upper case for a to z only, and which bytes are control codes),
// its characters, byte by byte, and the way back from a character to its byte.

#include "codepage/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codepage::ascii_upper;
using codepage::ascii_upper_case;
using codepage::cp437_byte;
using codepage::cp437_glyphs;
using codepage::is_control_byte;

// The characters of 80h-FFh as Python's cp437 codec decodes them.
const std::u32string upper_half =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// The pictures shown for 01h-1Fh, in byte order, and for 7Fh.
const std::u32string control_pictures = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t delete_picture = U'⌂';

TEST(Cp437, EachByteShowsItsCharacter) {
  ASSERT_EQ(upper_half.size(), 128u);
  ASSERT_EQ(control_pictures.size(), 31u);
  EXPECT_EQ(cp437_glyphs[0x00], U'\0') << "00h shows nothing";
  for (unsigned byte = 0x01; byte <= 0x1F; ++byte) {
    EXPECT_EQ(cp437_glyphs[byte], control_pictures[byte - 0x01]) << std::hex << byte;
  }
  for (unsigned byte = 0x20; byte <= 0x7E; ++byte)
    EXPECT_EQ(cp437_glyphs[byte], byte) << std::hex << byte;
  EXPECT_EQ(cp437_glyphs[0x7F], delete_picture);
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(cp437_glyphs[byte], upper_half[byte - 0x80]) << std::hex << byte;
  }
}

// Every character a byte shows leads back to that byte, so no two bytes show the same one.
TEST(Cp437, EachCharacterShownLeadsBackToItsByte) {
  for (unsigned byte = 0x01; byte <= 0xFF; ++byte) {
    EXPECT_EQ(cp437_byte(cp437_glyphs[byte]), byte) << std::hex << byte;
  }
}

TEST(Cp437, CharactersNoByteShowsHaveNone) {
  struct Case {
    const char* what;
    char32_t c;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"U+0000, which 00h holds but does not show", U'\0'},
           {"a control character, shown as a picture", U'\x01'},
           {"the last control character before the blank", U'\x1F'},
           {"delete, shown as a picture", U'\x7F'},
           {"a C1 control character", U'\x9B'},
           {"a Latin-1 letter code page 437 lacks", U'õ'},
           {"the small tilde", U'\u02DC'},
           {"the small square", U'\u25AA'},
           {"a quote that only looks like ASCII", U'\u2019'},
           {"the euro sign", U'€'},
           {"just past the last picture", U'\u266C'},
           {"the end of the Basic Multilingual Plane", U'\uFFFF'},
           {"an emoji", U'😀'},
           {"the last code point", U'\U0010FFFF'},
           {"beyond Unicode", char32_t{0xFFFFFFFF}},
       }) {
    EXPECT_EQ(cp437_byte(c.c), 0) << c.what;
  }
}

TEST(Ascii, OnlyAToZChangeCase) {
  struct Case {
    char byte;
    char upper;
  };
  for (const Case& c : std::initializer_list<Case>{
           {'a', 'A'},
           {'m', 'M'},
           {'z', 'Z'},
           {'A', 'A'},
           {'Z', 'Z'},
           {'@', '@'},
           {'[', '['},  // either side of A-Z
           {'`', '`'},
           {'{', '{'},
           {'~', '~'},
           {'1', '1'},  // either side of a-z
           {'\0', '\0'},
           {'\x81', '\x81'},
           {'\x82', '\x82'},
           {'\xA0', '\xA0'},
           {'\xE1', '\xE1'},  // ü é á ß
           {'\xC1', '\xC1'},
           {'\xFA', '\xFA'},  // A and z with the high bit set
       }) {
    EXPECT_EQ(ascii_upper(c.byte), c.upper)
        << "byte " << std::hex << int(static_cast<unsigned char>(c.byte));
  }
}

TEST(Ascii, TextsAreUpperCasedByteByByte) {
  struct Case {
    std::string text;
    std::string upper;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", ""},
           {"readme.txt", "README.TXT"},
           {"Mixed_Case~1.c", "MIXED_CASE~1.C"},
           {"caf\x82 na\x8Bve", "CAF\x82 NA\x8BVE"},  // code page 437 letters stay as they are
           {"caf\xC3\xA9", "CAF\xC3\xA9"},            // UTF-8 stays as it is
           {std::string("a\0b", 3), std::string("A\0B", 3)},
       }) {
    EXPECT_EQ(ascii_upper_case(c.text), c.upper) << c.text;
  }
}

TEST(Ascii, ControlBytesAre00hTo1FhAnd7Fh) {
  for (const unsigned char byte : {0x00, 0x01, 0x09, 0x0A, 0x0D, 0x1A, 0x1B, 0x1F, 0x7F}) {
    EXPECT_TRUE(is_control_byte(byte)) << std::hex << int(byte);
  }
  for (const unsigned char byte : {0x20, 0x21, 0x41, 0x7E, 0x80, 0x9B, 0xA0, 0xFE, 0xFF}) {
    EXPECT_FALSE(is_control_byte(byte)) << std::hex << int(byte);
  }
}

}  // namespace
