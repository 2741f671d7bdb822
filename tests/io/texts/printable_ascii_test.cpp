#include "io/texts/printable_ascii.h"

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

}  // namespace
