#include "io/offered/numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "io/numbered_error.h"

namespace io {
namespace {

constexpr std::uint32_t limb_base = 1000000000;  // nine decimal digits a limb

// A whole number as base-10^9 limbs, least significant first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint32_t value) {
    do {
      limbs_.push_back(value % limb_base);
      value /= limb_base;
    } while (value > 0);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % limb_base);
      carry = product / limb_base;
    }
    if (carry > 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  std::string digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      char group[16];
      std::snprintf(group, sizeof group, "%09u", static_cast<unsigned>(*limb));
      text += group;
    }
    return text;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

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

// Nearest whole number with ties to even, independent of the current rounding mode.
double round_half_even(float value) {
  const double v = value;
  const double below = std::floor(v);
  const double fraction = v - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

ExactDecimal exact_decimal(float magnitude) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  const int biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int binary_exponent = -149;  // subnormal numbers
  if (biased_exponent > 0) {
    mantissa |= 0x800000;
    binary_exponent = biased_exponent - 150;
  }
  if (mantissa == 0) return ExactDecimal{"0", 0};
  // mantissa x 2^e is mantissa x 2^e whole for e >= 0, and mantissa x 5^-e / 10^-e below.
  BigDecimal whole(mantissa);
  const std::uint32_t factor = binary_exponent >= 0 ? 2 : 5;
  for (int i = 0; i < (binary_exponent >= 0 ? binary_exponent : -binary_exponent); ++i) {
    whole.multiply(factor);
  }
  return ExactDecimal{whole.digits(), binary_exponent >= 0 ? 0 : binary_exponent};
}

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

float floor_real(float value) { return std::floor(value); }

std::int16_t real_to_integer(float value) {
  const double rounded = round_half_even(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) raise_error(err::overflow);
  return static_cast<std::int16_t>(rounded);
}

std::int32_t real_to_long(float value) {
  const double rounded = round_half_even(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) raise_error(err::overflow);
  return static_cast<std::int32_t>(rounded);
}

}  // namespace io
