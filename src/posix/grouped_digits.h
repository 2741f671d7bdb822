#pragma once

// Counts as a person reads them in a message: 7050 as "7,050".
#include <string>

namespace posix {

inline std::string grouped_digits(long long number) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return number < 0 ? "-" + digits : digits;
}

}  // namespace posix
