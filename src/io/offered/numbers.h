// Offered to callers of the DOS-call interface; the program itself does not call them.
// Kept, with their tests, as part of that interface.
#pragma once

#include <cstdint>
#include <string>

// The numbers offered: the texts of reals and longs, and the conversions of a real. Reals are
// IEEE 754 single-precision numbers, integers 16-bit and longs 32-bit.
namespace io {

// The text of a real: a blank or "-" for the sign, then at most 7 significant digits in plain
// form (".5", "150") or exponent form ("1E+07", "1.234568E+07").
std::string number_text(float value);
// The text of a long: a blank or "-", then all its digits.
std::string number_text(std::int32_t value);

// The exact value of a single-precision number in decimal, which the text of a real rounds:
// value = digits x 10^exponent, with no leading zeros in digits ("0" for zero). Every binary
// fraction has a finite decimal form, so nothing is rounded here.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// `magnitude` must be finite; its sign is ignored.
ExactDecimal exact_decimal(float magnitude);

// The largest whole number not above `value` (3.7 gives 3, -3.2 gives -4).
float floor_real(float value);
// Rounds to the nearest whole number, halves to even; raises error 6 (overflow) when the
// result does not fit.
std::int16_t real_to_integer(float value);
std::int32_t real_to_long(float value);

}  // namespace io
