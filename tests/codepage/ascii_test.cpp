// The ASCII side of code page 437: upper case for a to z only, and which bytes are control codes.

#include "codepage/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codepage::ascii_upper;
using codepage::ascii_upper_case;
using codepage::is_control_byte;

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
