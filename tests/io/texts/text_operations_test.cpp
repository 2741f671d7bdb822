#include "io/texts/text_operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "io/numbered_error.h"
#include "io/offered/real_conversions.h"

namespace {

using namespace std::string_literals;

int error_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const io::NumberedError& e) {
    return e.number();
  }
  return 0;
}

TEST(TextOps, PartsAndTheirEdges) {
  EXPECT_EQ(io::left_part("abc", 0), "");
  EXPECT_EQ(io::left_part("abc", 2), "ab");
  EXPECT_EQ(io::left_part("abc", 3), "abc");
  EXPECT_EQ(io::left_part("abc", 9), "abc");
  EXPECT_EQ(io::right_part("abc", 5), "abc");
  EXPECT_EQ(io::right_part("abc", 2), "bc");
  EXPECT_EQ(io::right_part("abc", 0), "");
  EXPECT_EQ(io::middle_part("abcdef", 2, 3), "bcd");
  EXPECT_EQ(io::middle_part("abc", 4, 1), "");
  EXPECT_EQ(io::middle_part("abc", 2, 9), "bc");
  EXPECT_EQ(io::middle_part("abc", 1, 0), "");
  EXPECT_EQ(io::blanks(0), "");
  EXPECT_EQ(io::blanks(3), "   ");
  EXPECT_EQ(io::character_text(0), "\0"s);
  EXPECT_EQ(io::character_text(255), "\xff");
}

TEST(TextOps, BadArgumentsRaiseError5) {
  const std::function<void()> bad[] = {
      [] { io::character_text(-1); },  [] { io::character_text(256); },
      [] { io::blanks(-1); },             [] { io::left_part("abc", -1); },
      [] { io::right_part("abc", -1); },  [] { io::middle_part("abc", 0, 1); },
      [] { io::middle_part("abc", 1, -1); }, [] { io::find_text("abc", "b", 0); },
      [] { io::character_code(""); }, [] { io::long_of_text("abc"); },
      [] { io::join(std::string(32767, 'x'), "y"); },
  };
  for (const auto& operation : bad) EXPECT_EQ(error_of(operation), 5);
}

TEST(TextOps, Find) {
  EXPECT_EQ(io::find_text("MAIN.BAS", "."), 5);
  EXPECT_EQ(io::find_text("MAKEFILE", "."), 0);
  EXPECT_EQ(io::find_text("PRNBAR.C\0\0"s, "\0"s), 9);
  EXPECT_EQ(io::find_text("abab", "ab", 2), 3);
  EXPECT_EQ(io::find_text("", "a"), 0);
  EXPECT_EQ(io::find_text("", ""), 0);
  EXPECT_EQ(io::find_text("abc", "", 3), 3);
  EXPECT_EQ(io::find_text("abc", "", 4), 0);
  EXPECT_EQ(io::find_text("abc", "c", 4), 0);
}

TEST(TextOps, CodesAndNumbers) {
  EXPECT_EQ(io::character_code("\x84z"), 0x84);
  EXPECT_EQ(io::long_of_text("\x01\x02\x00\x00"s), 0x0201);
  EXPECT_EQ(io::long_of_text("\xff\xff\xff\xff"), -1);
  EXPECT_EQ(io::long_of_text("\x00\x00\x00\x80rest"s), INT32_MIN);
}

TEST(TextOps, JoinKeepsNulsAndItsLimit) {
  EXPECT_EQ(io::join("a\0"s, "b"), "a\0b"s);
  EXPECT_EQ(io::join(std::string(32766, 'x'), "y").size(), 32767u);
}

TEST(TextOps, TrimsAndUpperCase) {
  EXPECT_EQ(io::trim_left("  \ta "), "\ta ");
  EXPECT_EQ(io::trim_right(" a\0  "s), " a\0"s);
  EXPECT_EQ(io::trim("   "), "");
  EXPECT_EQ(io::trim(" 150"), "150");
  EXPECT_EQ(io::upper_case("a.bas"), "A.BAS");
  EXPECT_EQ(io::upper_case("z{\x84\xe4"), "Z{\x84\xe4");
}

TEST(RealConversions, HalvesGoToEven) {
  const std::pair<float, int> table[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},
                                         {2.4f, 2}, {2.6f, 3}, {0.5f, 0},   {1.5f, 2},
                                         {-0.5f, 0}, {32767.0f, 32767}, {-32768.0f, -32768}};
  for (const auto& [value, expected] : table) {
    EXPECT_EQ(io::real_to_integer(value), expected) << value;
    EXPECT_EQ(io::real_to_long(value), expected) << value;
  }
  EXPECT_EQ(io::real_to_long(16777216.0f), 16777216);
}

TEST(RealConversions, FloorAndOverflow) {
  EXPECT_EQ(io::floor_real(3.7f), 3.0f);
  EXPECT_EQ(io::floor_real(-3.2f), -4.0f);
  EXPECT_EQ(error_of([] { io::real_to_integer(32767.5f); }), 6);  // rounds to 32768
  EXPECT_EQ(error_of([] { io::real_to_long(3e9f); }), 6);
}

}  // namespace
