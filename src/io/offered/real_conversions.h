// Offered to callers of the DOS-call interface; the program itself does not call them.
// Kept, with their tests, as part of that interface.
#pragma once

#include <cstdint>

// Reals are IEEE 754 single-precision numbers, integers 16-bit and longs 32-bit.
namespace io {

// The largest whole number not above `value` (3.7 gives 3, -3.2 gives -4).
float floor_real(float value);
// Rounds to the nearest whole number, halves to even; raises error 6 (overflow) when the
// result does not fit.
std::int16_t real_to_integer(float value);
std::int32_t real_to_long(float value);

}  // namespace io
