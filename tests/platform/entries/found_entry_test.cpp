/*
 * Checks how a broken-down local time packs into 16-bit DOS time and date words, including times
 * that the format cannot hold.
 */
#include "platform/entries/found_entry.h"

#include <gtest/gtest.h>

#include "support/calendar.h"

namespace {

using support::calendar;

TEST(DosTime, PackedStampsAndClamps) {
  struct Case {
    std::tm local;
    std::uint16_t time;
    std::uint16_t date;
  };
  // 23:59:58 packs as 23<<11 | 59<<5 | 58/2 = 0xBF7D, and 1990-09-01 as (1990-1980)<<9 | 9<<5 | 1
  // = 0x1521. Seconds count in twos, so an odd one rounds down.
  const Case table[] = {
      {calendar(1990, 9, 1, 23, 59, 58), 0xBF7D, 0x1521},
      {calendar(1980, 1, 1, 0, 0, 0), 0x0000, 0x0021},
      {calendar(1980, 1, 1, 0, 0, 1), 0x0000, 0x0021},
      {calendar(2000, 2, 29, 12, 30, 59), 0x63DD, 0x285D},
      {calendar(2107, 12, 31, 23, 59, 59), 0xBF7D, 0xFF9F},
      {calendar(2016, 12, 31, 23, 59, 60), 0xBF7D, 0x499F},  // a leap second
      {calendar(1979, 12, 31, 23, 59, 59), 0x0000, 0x0021},
      {calendar(1901, 6, 1, 0, 0, 0), 0x0000, 0x0021},
      {calendar(2108, 1, 1, 0, 0, 0), 0xBF40, 0xFF9F},
  };
  for (const Case& c : table) {
    const platform::DosStamp stamp = platform::dos_stamp(c.local);
    EXPECT_EQ(stamp.time, c.time) << c.local.tm_year + 1900;
    EXPECT_EQ(stamp.date, c.date) << c.local.tm_year + 1900;
  }
}

}  // namespace
