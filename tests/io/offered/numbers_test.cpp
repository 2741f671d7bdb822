/*
 * Holds the printed form of numbers and the rounding of reals to their exact results. number_text
 * is checked for floats and for 32-bit integers, then together with trim and right_part, which
 * rely on its leading sign position. The conversion tests compare real_to_integer and real_to_long
 * over one table, then check floor_real and the error number that an out-of-range value raises.
 */
#include "io/offered/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "io/offered/text_functions.h"
#include "support/error_number_of.h"

namespace {

TEST(NumberText, Reals) {
  struct Case {
    float value;
    const char* text;
  };
  // The rule behind the rows: at most seven significant digits, a blank in place of a plus sign,
  // and no zero before the point. A value below 1 stays in the plain form while seven decimals can
  // hold it: 1.2e-6 prints as .0000012, but 1.2e-7 would need eight decimals and prints as
  // 1.2E-07. From 1E+07 up, the exponent form takes over.
  const Case table[] = {
      // the common forms
      {0.0f, " 0"},
      {-0.0f, " 0"},  // negative zero counts as zero
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {150.0f, " 150"},
      {0.5f, " .5"},
      {12.5f, " 12.5"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.0001f, " .0001"},
      {0.000000015f, " 1.5E-08"},
      {-12345678.0f, "-1.234568E+07"},
      {-0.0001f, "-.0001"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {16777216.0f, " 1.677722E+07"},
      // an exact next digit of 5 rounds up, where ties-to-even would not
      {12345665.0f, " 1.234567E+07"},
      {1234568.5f, " 1234569"},
      {4194304.5f, " 4194305"},
      {2.5f, " 2.5"},
      {-2.5f, "-2.5"},
      // the stored value decides, not the decimal that was written for it
      {1.0000005f, " 1"},         // stored as 1.00000047...
      {1.0000006f, " 1.000001"},  // stored as 1.00000059...
      {1234567.375f, " 1234567"},
      // rounding that carries into a new digit
      {99999.9921875f, " 99999.99"},
      {99999.99609375f, " 100000"},
      {999999.9375f, " 999999.9"},
      // next to the switch to the exponent form
      {1000000.0f, " 1000000"},
      {1e-7f, " .0000001"},
      {1.2e-6f, " .0000012"},
      {1.2e-7f, " 1.2E-07"},
      {1e-8f, " 1E-08"},
      {0.0123f, " .0123"},
      {0.001234567f, " 1.234567E-03"},
      {1.234567e-7f, " 1.234567E-07"},
      {1e38f, " 1E+38"},
      // the extremes
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::lowest(), "-3.402823E+38"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const Case& c : table) EXPECT_EQ(io::number_text(c.value), c.text) << c.value;
}

TEST(NumberText, Longs) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // The type of the argument picks the form: ten million as a 32-bit integer keeps all its digits,
  // where the same value as a float prints as 1E+07.
  const Case table[] = {
      {0, " 0"},
      {1990, " 1990"},
      {-5, "-5"},
      {10000000, " 10000000"},
      {std::numeric_limits<std::int32_t>::max(), " 2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const Case& c : table) EXPECT_EQ(io::number_text(c.value), c.text) << c.value;
  const std::string year = io::number_text(std::int32_t{1990});
  // Five characters, not four: the sign blank counts, so a year has to be cut from the right end.
  EXPECT_EQ(year.size(), 5u);
  EXPECT_EQ(io::right_part(year, 2), "90");
}

TEST(NumberText, TrimmingLosesOnlyTheSignBlank) {
  EXPECT_EQ(io::trim(io::number_text(150.0f)), "150");
  EXPECT_EQ(io::trim(io::number_text(10000000.0f)), "1E+07");
  EXPECT_EQ(io::trim(io::number_text(0.5f)), ".5");
}

TEST(RealConversions, HalvesGoToEven) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, unlike number_text, which
  // rounds a half in the next digit up. 32767 and -32768 are the last values real_to_integer
  // takes.
  const std::pair<float, int> table[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},       {2.4f, 2},          {2.6f, 3},
      {0.5f, 0}, {1.5f, 2}, {-0.5f, 0},  {32767.0f, 32767}, {-32768.0f, -32768}};
  for (const auto& [value, expected] : table) {
    EXPECT_EQ(io::real_to_integer(value), expected) << value;
    EXPECT_EQ(io::real_to_long(value), expected) << value;
  }
  // Far above 32767, so only the long conversion is asked.
  EXPECT_EQ(io::real_to_long(16777216.0f), 16777216);
}

TEST(RealConversions, FloorAndOverflow) {
  EXPECT_EQ(io::floor_real(3.7f), 3.0f);
  // Floor goes down, not toward zero: cutting off the fraction would give -3.
  EXPECT_EQ(io::floor_real(-3.2f), -4.0f);
  // The range is judged after rounding: 32767.5 lies halfway, and its even neighbour is already
  // one too large.
  EXPECT_EQ(support::error_number_of([] { io::real_to_integer(32767.5f); }), 6);  // rounds to 32768
  EXPECT_EQ(support::error_number_of([] { io::real_to_long(3e9f); }), 6);
}

}  // namespace
