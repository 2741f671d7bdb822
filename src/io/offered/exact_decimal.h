// Offered to callers of the DOS-call interface, beneath the number texts; the program itself
// does not call it. Kept as part of that interface; the number texts' tests cover it.
#pragma once

#include <string>

namespace io {

// The exact value of a single-precision number in decimal: value = digits x 10^exponent, with
// no leading zeros in digits ("0" for zero). Every binary fraction has a finite decimal form, so
// nothing is rounded here.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// `magnitude` must be finite; its sign is ignored.
ExactDecimal exact_decimal(float magnitude);

}  // namespace io
