/*
 * Checks joining, with its limit of 32767 bytes, and upper-casing.
 */
#include "io/texts/text_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "support/error_number_of.h"

namespace {

using namespace std::string_literals;

TEST(TextOps, JoinKeepsNulsAndItsLimit) {
  EXPECT_EQ(io::join("a\0"s, "b"), "a\0b"s);
  EXPECT_EQ(io::join(std::string(32766, 'x'), "y").size(), 32767u);
  // One byte more than the longest result allowed raises error 5.
  EXPECT_EQ(support::error_number_of([] { io::join(std::string(32767, 'x'), "y"); }), 5);
}

TEST(TextOps, UpperCase) {
  EXPECT_EQ(io::upper_case("a.bas"), "A.BAS");
  // The brace directly follows z in ASCII, so it tests the range's upper end.
  EXPECT_EQ(io::upper_case("z{\x84\xe4"), "Z{\x84\xe4");
}

}  // namespace
