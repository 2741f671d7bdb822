#include "io/offered/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "io/offered/exact_decimal.h"

namespace io {
namespace {

constexpr std::size_t significant_digits = 7;

// Rounds the exact value to seven significant digits, a next digit of 5 or more rounding up,
// and drops the zeros at the end.
ExactDecimal rounded(ExactDecimal value) {
  std::string& digits = value.digits;
  if (digits.size() > significant_digits) {
    const bool round_up = digits[significant_digits] >= '5';
    value.exponent += static_cast<int>(digits.size() - significant_digits);
    digits.resize(significant_digits);
    if (round_up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++value.exponent;
      } else {
        ++digits[i - 1];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++value.exponent;
  }
  if (digits == "0") value.exponent = 0;
  return value;
}

// D x 10^k written as the plain form when it has at most seven digits before the point and no
// more than seven zeros right of it, else as the exponent form.
std::string form_of(const ExactDecimal& value) {
  const std::string& digits = value.digits;
  const int n = static_cast<int>(digits.size());
  const int k = value.exponent;
  std::string text;
  if (k >= -7 && n + k <= static_cast<int>(significant_digits)) {
    if (n + k >= 1) {
      const int before_point = n + k;
      text = digits.substr(0, static_cast<std::size_t>(std::min(before_point, n)));
      if (before_point > n) text.append(static_cast<std::size_t>(before_point - n), '0');
      if (before_point < n) text += "." + digits.substr(static_cast<std::size_t>(before_point));
    } else {
      text = "." + std::string(static_cast<std::size_t>(-(n + k)), '0') + digits;
    }
    return text;
  }
  text = digits.substr(0, 1);
  if (n > 1) text += "." + digits.substr(1);
  const int e = k + n - 1;
  text += e < 0 ? "E-" : "E+";
  if (std::abs(e) < 10) text += '0';
  text += std::to_string(std::abs(e));
  return text;
}

}  // namespace

std::string number_text(float value) {
  const std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return sign + "INF";
  return sign + form_of(rounded(exact_decimal(value)));
}

std::string number_text(std::int32_t value) {
  const std::int64_t wide = value;
  return (wide < 0 ? "-" : " ") + std::to_string(wide < 0 ? -wide : wide);
}

}  // namespace io
