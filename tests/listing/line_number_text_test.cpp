/*
 * Checks that a line number shows as its last five decimal digits, zero-filled, both when made
 * from a number and when a field counts up in place.
 */
#include "listing/line_number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

TEST(LineNumberText, FiveDigitsThenTheLastFive) {
  const std::pair<long long, const char*> table[] = {
      {1, "00001"},      {42, "00042"},      {99999, "99999"},    {100000, "00000"},
      {123456, "23456"}, {9999999, "99999"}, {10000000, "00000"}, {16777217, "77217"},
  };
  for (const auto& [n, text] : table) EXPECT_EQ(listing::LINENUMTEXT(n), text) << n;
}

// The field counted in place shows each line as LINENUMTEXT does, past 99999 too.
TEST(LineNumberText, TheFieldCountedInPlaceAgrees) {
  listing::LineNumberField field;
  for (std::int64_t n = 1; n <= 200'001; ++n) {
    field.advance();
    ASSERT_EQ(field.text(), listing::LINENUMTEXT(n) + "  ") << n;
  }
}

}  // namespace
