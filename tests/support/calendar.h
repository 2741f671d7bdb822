#pragma once

#include <ctime>

namespace support {

// A broken-down local time; tm_isdst -1 lets mktime find out whether summer time applies.
inline std::tm calendar(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return t;
}

// The host time of a local time.
inline std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm t = calendar(year, month, day, hour, minute, second);
  return std::mktime(&t);
}

}  // namespace support
