/*
 * Fixes the edge behaviour of the text functions: cutting, searching, trimming, and turning bytes
 * into numbers. Positions count from 1, and 0 means not found. Counts that reach past the end are
 * cut short, while negative counts and other bad arguments raise error 5. Texts may hold NUL
 * bytes, so such literals carry the s suffix, which keeps their full length.
 */
#include "io/offered/text_functions.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/error_number_of.h"

namespace {

using namespace std::string_literals;

TEST(TextOps, PartsAndTheirEdges) {
  EXPECT_EQ(io::left_part("abc", 0), "");
  EXPECT_EQ(io::left_part("abc", 2), "ab");
  EXPECT_EQ(io::left_part("abc", 3), "abc");
  EXPECT_EQ(io::left_part("abc", 9), "abc");
  EXPECT_EQ(io::right_part("abc", 5), "abc");
  EXPECT_EQ(io::right_part("abc", 2), "bc");
  EXPECT_EQ(io::right_part("abc", 0), "");
  EXPECT_EQ(io::middle_part("abcdef", 2, 3), "bcd");
  // A start just past the last character is allowed and gives an empty text; a start of 0 is an
  // error.
  EXPECT_EQ(io::middle_part("abc", 4, 1), "");
  EXPECT_EQ(io::middle_part("abc", 2, 9), "bc");
  EXPECT_EQ(io::middle_part("abc", 1, 0), "");
  EXPECT_EQ(io::blanks(0), "");
  EXPECT_EQ(io::blanks(3), "   ");
  EXPECT_EQ(io::character_text(0), "\0"s);
  EXPECT_EQ(io::character_text(255), "\xff");
}

TEST(TextOps, BadArgumentsRaiseError5) {
  // std::function lets lambdas of different types share one array. In the last row the text has
  // three bytes, one fewer than a long takes.
  const std::function<void()> bad[] = {
      [] { io::character_text(-1); },
      [] { io::character_text(256); },
      [] { io::blanks(-1); },
      [] { io::left_part("abc", -1); },
      [] { io::right_part("abc", -1); },
      [] { io::middle_part("abc", 0, 1); },
      [] { io::middle_part("abc", 1, -1); },
      [] { io::find_text("abc", "b", 0); },
      [] { io::character_code(""); },
      [] { io::long_of_text("abc"); },
  };
  for (const auto& operation : bad) EXPECT_EQ(support::error_number_of(operation), 5);
}

TEST(TextOps, Find) {
  EXPECT_EQ(io::find_text("MAIN.BAS", "."), 5);
  EXPECT_EQ(io::find_text("MAKEFILE", "."), 0);
  // The eight characters of the name come first, so the first NUL is at 9.
  EXPECT_EQ(io::find_text("PRNBAR.C\0\0"s, "\0"s), 9);
  // The search starts at 2 and so misses the match at 1, but the result still counts from the
  // start of the text.
  EXPECT_EQ(io::find_text("abab", "ab", 2), 3);
  EXPECT_EQ(io::find_text("", "a"), 0);
  EXPECT_EQ(io::find_text("", ""), 0);
  // An empty pattern is found where the search starts, as long as that place is inside the text.
  EXPECT_EQ(io::find_text("abc", "", 3), 3);
  EXPECT_EQ(io::find_text("abc", "", 4), 0);
  EXPECT_EQ(io::find_text("abc", "c", 4), 0);
}

TEST(TextOps, CodesAndNumbers) {
  // The code is that of an unsigned byte; read as a signed char, 84h would be -124.
  EXPECT_EQ(io::character_code("\x84z"), 0x84);
  // The lowest byte comes first: 1 + 2 * 256 = 513, which is 0201h.
  EXPECT_EQ(io::long_of_text("\x01\x02\x00\x00"s), 0x0201);
  EXPECT_EQ(io::long_of_text("\xff\xff\xff\xff"), -1);
  // Only the first four bytes count, and 80h in the highest of them sets the sign.
  EXPECT_EQ(io::long_of_text("\x00\x00\x00\x80rest"s), INT32_MIN);
}

TEST(TextOps, Trims) {
  EXPECT_EQ(io::trim_left("  \ta "), "\ta ");
  // Only blanks are trimmed, so the NUL stops the trimming and stays, as the tab does on the left.
  EXPECT_EQ(io::trim_right(" a\0  "s), " a\0"s);
  EXPECT_EQ(io::trim("   "), "");
  EXPECT_EQ(io::trim(" 150"), "150");
}

}  // namespace
