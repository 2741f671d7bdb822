#pragma once

// What the host tells the process about where it runs: the environment variables it was
// started with, the host's clock, and a moment as that clock shows it where the user is (the
// calendar and the clock in the local time zone, TZ else the machine's, and how far that zone is
// from UTC then).
#include <ctime>
#include <optional>
#include <string>

namespace posix {

// The value of the environment variable `name`; none when it is not set. A variable set to the
// empty text is set.
std::optional<std::string> environment_variable(const std::string& name);

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;            // 0 to 60, a leap second being 60
  long offset_from_utc = 0;  // seconds east of Greenwich
};

// `when` in local time; none when the host cannot tell it (a moment out of its range).
std::optional<LocalTime> local_time(std::time_t when);
// `when` in UTC, its offset 0; none when the host cannot tell it.
std::optional<LocalTime> utc_time(std::time_t when);

// The host clock's moment now, in seconds since the epoch.
std::time_t now();

// The moment SOURCE_DATE_EPOCH fixes for what a program makes, so that the same input makes the
// same file on any day: a count of seconds since the epoch in decimal digits. None when it is
// unset, or is anything else (a sign, a blank, a count past what the clock can hold).
std::optional<std::time_t> source_date_epoch();

}  // namespace posix
