#include "listing/text/printable_ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte value at every place of texts that fill one eight-byte word, part of one, and a
// word and a tail: the word-wise test must agree with the byte-wise rule everywhere.
TEST(PrintableAscii, AgreesWithTheByteRuleForEveryByteAtEveryPlace) {
  for (const std::size_t length : {1u, 7u, 8u, 9u, 16u, 21u}) {
    for (std::size_t place = 0; place < length; ++place) {
      for (int code = 0; code < 256; ++code) {
        std::string text(length, 'a');
        text[place] = static_cast<char>(code);
        const bool printable = code >= 0x20 && code <= 0x7e;
        EXPECT_EQ(listing::is_printable_ascii(text), printable)
            << "length " << length << ", byte " << code << " at " << place;
      }
    }
  }
  EXPECT_TRUE(listing::is_printable_ascii(""));
  EXPECT_TRUE(listing::is_printable_ascii(" !~~~~~~~~~~~~~~~~~ "));
}

}  // namespace
