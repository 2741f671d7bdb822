/*
 * Wraps the C library's environment and clock calls so that an unset variable or a failed
 * conversion comes back as an empty optional, not a null pointer.
 */
#include "posix/environment.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace posix {

std::optional<std::string> environment_variable(const std::string& name) {
  const char* const value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<LocalTime> local_time(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return std::nullopt;
  // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 gives 2024 and 1.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,  local.tm_hour,
                   local.tm_min,         local.tm_sec,     local.tm_gmtoff};
}

std::optional<LocalTime> utc_time(std::time_t when) {
  std::tm utc{};
  if (::gmtime_r(&when, &utc) == nullptr) return std::nullopt;
  return LocalTime{
      utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, 0};
}

std::time_t now() { return std::time(nullptr); }

std::optional<std::time_t> source_date_epoch() {
  const char* const text = std::getenv("SOURCE_DATE_EPOCH");
  // from_chars takes a leading minus for a signed type, so the first character must be a digit;
  // empty text fails here too.
  if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
  const char* const end = text + std::strlen(text);
  std::time_t seconds = 0;
  const auto [stop, error] = std::from_chars(text, end, seconds);
  // "12x" parses as 12 but stops short of `end`, so it is refused.
  if (error != std::errc() || stop != end) return std::nullopt;
  return seconds;
}

}  // namespace posix
