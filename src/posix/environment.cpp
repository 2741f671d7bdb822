#include "posix/environment.h"

#include <cstdlib>

namespace posix {

std::optional<std::string> environment_variable(const std::string& name) {
  const char* const value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<LocalTime> local_time(std::time_t when) {
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return std::nullopt;
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,  local.tm_hour,
                   local.tm_min,         local.tm_sec,     local.tm_gmtoff};
}

std::time_t now() { return std::time(nullptr); }

}  // namespace posix
