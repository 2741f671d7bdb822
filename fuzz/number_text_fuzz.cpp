// Number texts of reals and longs against a model built from the C library's exact decimal
// expansion of the number, rounded and written out here by the rules of the number text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "io/offered/numbers.h"

namespace {

// value = digits x 10^exponent, digits without zeros at either end ("0" for zero).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal normalized(Decimal value) {
  while (value.digits.size() > 1 && value.digits.back() == '0') {
    value.digits.pop_back();
    ++value.exponent;
  }
  if (value.digits == "0") value.exponent = 0;
  return value;
}

// The exact decimal value of a finite float: the C library writes a double (which holds every
// float exactly) with all its digits when given enough places; no float needs more than 150.
Decimal exact_value(float magnitude) {
  char text[256];
  std::snprintf(text, sizeof text, "%.200e", static_cast<double>(std::fabs(magnitude)));
  const char* e = std::strchr(text, 'e');
  FUZZ_CHECK(e != nullptr);
  Decimal value;
  for (const char* p = text; p < e; ++p)
    if (*p != '.') value.digits += *p;
  const int point_exponent = std::atoi(e + 1);
  value.exponent = point_exponent - static_cast<int>(value.digits.size()) + 1;
  return normalized(value);
}

// Seven significant digits, a next digit of 5 or more rounding up, zeros at the end dropped.
Decimal rounded(Decimal value) {
  if (value.digits.size() > 7) {
    const bool up = value.digits[7] >= '5';
    value.exponent += static_cast<int>(value.digits.size()) - 7;
    // Work on the seven digits as a number: the carry of 9999999 + 1 is one digit more.
    long kept = std::stol(value.digits.substr(0, 7)) + (up ? 1 : 0);
    if (kept == 10'000'000) {
      kept = 1'000'000;
      ++value.exponent;
    }
    value.digits = std::to_string(kept);
  }
  return normalized(value);
}

std::string written(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int k = d.exponent;
  if (k >= -7 && n + k <= 7) {
    if (n + k <= 0) return "." + std::string(-(n + k), '0') + d.digits;
    std::string whole = d.digits;
    while (static_cast<int>(whole.size()) < n + k) whole += '0';
    const std::string before = whole.substr(0, n + k);
    const std::string after = whole.substr(n + k);
    return after.empty() ? before : before + "." + after;
  }
  const int e = k + n - 1;
  char exponent[8];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
  return d.digits.substr(0, 1) + (n > 1 ? "." + d.digits.substr(1) : "") + exponent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  float real = 0;
  std::memcpy(&real, data, sizeof real);
  std::int32_t whole = 0;
  std::memcpy(&whole, data, sizeof whole);

  const std::string text = io::number_text(real);
  if (std::isfinite(real)) {
    const Decimal exact = exact_value(real);
    const io::ExactDecimal ours = io::exact_decimal(real);
    const Decimal same = normalized(Decimal{ours.digits, ours.exponent});
    FUZZ_CHECK(same.digits == exact.digits && same.exponent == exact.exponent);
    const std::string sign = real < 0 ? "-" : " ";
    FUZZ_CHECK(text == sign + written(rounded(exact)));
  } else {
    FUZZ_CHECK(!text.empty());
  }

  const std::string long_text = io::number_text(whole);
  const long long wide = whole;
  FUZZ_CHECK(long_text == (wide < 0 ? "-" : " ") + std::to_string(std::llabs(wide)));
  return 0;
}
