/*
 * Floors a real or rounds it to an integer, with the range checked between the rounding and the
 * cast.
 */
#include "io/offered/real_conversions.h"

#include <cmath>

#include "io/numbered_error.h"

namespace io {
namespace {

// Nearest whole number with ties to even, independent of the current rounding mode.
double round_half_even(float value) {
  const double v = value;
  const double below = std::floor(v);
  const double fraction = v - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  // An exact half: 2.5 stays at 2, while -2.5 has the odd -3 below it and goes up to -2.
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

float floor_real(float value) { return std::floor(value); }

std::int16_t real_to_integer(float value) {
  const double rounded = round_half_even(value);
  // Negated so that a NaN, which fails both comparisons, raises the error too.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) raise_error(err::overflow);
  return static_cast<std::int16_t>(rounded);
}

std::int32_t real_to_long(float value) {
  const double rounded = round_half_even(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) raise_error(err::overflow);
  return static_cast<std::int32_t>(rounded);
}

}  // namespace io
