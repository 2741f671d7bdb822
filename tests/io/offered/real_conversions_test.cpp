/*
 * Checks that reals become whole numbers with halves going to the even neighbour, that floor_real
 * rounds down, and that a result out of range raises error 6.
 */
#include "io/offered/real_conversions.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/error_number_of.h"

namespace {

using support::error_number_of;

TEST(RealConversions, HalvesGoToEven) {
  const std::pair<float, int> table[] = {
      {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4},       {2.4f, 2},          {2.6f, 3},
      {0.5f, 0}, {1.5f, 2}, {-0.5f, 0},  {32767.0f, 32767}, {-32768.0f, -32768}};
  // Both conversions must agree on each row, since the table stays within the narrower range of
  // real_to_integer.
  for (const auto& [value, expected] : table) {
    EXPECT_EQ(io::real_to_integer(value), expected) << value;
    EXPECT_EQ(io::real_to_long(value), expected) << value;
  }
  EXPECT_EQ(io::real_to_long(16777216.0f), 16777216);
}

TEST(RealConversions, FloorAndOverflow) {
  EXPECT_EQ(io::floor_real(3.7f), 3.0f);
  EXPECT_EQ(io::floor_real(-3.2f), -4.0f);
  EXPECT_EQ(error_number_of([] { io::real_to_integer(32767.5f); }), 6);  // rounds to 32768
  // 3e9 is above 2147483647, the largest 32-bit value.
  EXPECT_EQ(error_number_of([] { io::real_to_long(3e9f); }), 6);
}

}  // namespace
