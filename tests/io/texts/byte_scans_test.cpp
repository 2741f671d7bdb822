#include "io/texts/byte_scans.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte value at every place of texts that fill one 16-byte block or eight-byte word, part
// of one, and blocks, words and a tail: the test must agree with the byte-wise rule everywhere,
// and find the first byte outside.
TEST(PrintableAscii, AgreesWithTheByteRuleForEveryByteAtEveryPlace) {
  for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 21u, 24u, 33u, 40u}) {
    for (std::size_t place = 0; place < length; ++place) {
      for (int code = 0; code < 256; ++code) {
        std::string text(length, 'a');
        text[place] = static_cast<char>(code);
        const bool printable = code >= 0x20 && code <= 0x7e;
        EXPECT_EQ(io::is_printable_ascii(text), printable)
            << "length " << length << ", byte " << code << " at " << place;
        // A second byte outside after it: the first one is found.
        if (place + 1 < length) text[length - 1] = '\x7f';
        const char* first = io::first_outside_printable(text.data(), text.data() + length);
        const std::size_t expected = printable ? (place + 1 < length ? length - 1 : length) : place;
        EXPECT_EQ(static_cast<std::size_t>(first - text.data()), expected)
            << "length " << length << ", byte " << code << " at " << place;
      }
    }
  }
  EXPECT_TRUE(io::is_printable_ascii(""));
  EXPECT_TRUE(io::is_printable_ascii(" !~~~~~~~~~~~~~~~~~ "));
}

// Every byte value at every place of texts that fill one 16-byte block or eight-byte word, part
// of one, and blocks, words and a tail, among bytes that are not control bytes: printable ASCII
// and bytes from 80h, which the word test may flag and must then pass over. The first control
// byte is found, and a second one after it does not hide it.
TEST(ControlBytes, FindsTheFirstControlByteForEveryByteAtEveryPlace) {
  const std::string fillers[] = {"a", "\x80", "\xff", "a\xe9", "\xe2\x94\x80 "};
  for (const std::string& filler : fillers) {
    for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 21u, 24u, 33u, 40u}) {
      std::string base;
      while (base.size() < length) base += filler;
      base.resize(length);
      for (std::size_t place = 0; place < length; ++place) {
        for (int code = 0; code < 256; ++code) {
          std::string text = base;
          text[place] = static_cast<char>(code);
          const bool control = code < 0x20 || code == 0x7f;
          if (place + 1 < length) text[length - 1] = '\n';
          const char* first = io::first_control_byte(text.data(), text.data() + length);
          const std::size_t expected = control ? place : (place + 1 < length ? length - 1 : length);
          EXPECT_EQ(static_cast<std::size_t>(first - text.data()), expected)
              << testing::PrintToString(filler) << ", length " << length << ", byte " << code
              << " at " << place;
        }
      }
      EXPECT_EQ(io::first_control_byte(base.data(), base.data() + length), base.data() + length)
          << testing::PrintToString(filler) << ", length " << length;
    }
  }
  const char* empty = "";
  EXPECT_EQ(io::first_control_byte(empty, empty), empty);
}

}  // namespace
