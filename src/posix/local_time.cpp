/*
 * Reads the host clock and turns a moment into local calendar fields, with std::tm's years since
 * 1900 and zero-based months made plain.
 */
#include "posix/local_time.h"

namespace posix {

std::optional<LocalTime> local_time(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return std::nullopt;
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,  local.tm_hour,
                   local.tm_min,         local.tm_sec,     local.tm_gmtoff};
}

std::time_t now() { return std::time(nullptr); }

}  // namespace posix
