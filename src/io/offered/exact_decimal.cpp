/*
 * Splits a float into a mantissa and a power of two, then multiplies the mantissa by 2 or 5 once
 * per power in a growing whole number, so the decimal digits come out exact.
 */
#include "io/offered/exact_decimal.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace io {
namespace {

constexpr std::uint32_t limb_base = 1000000000;  // nine decimal digits a limb

// A whole number as base-10^9 limbs, least significant first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint32_t value) {
    // The loop runs at least once, so even 0 gets a limb and digits() can read the last one.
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
    // With a factor of 2 or 5 the carry is at most 4, so one new limb holds it.
    if (carry > 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  std::string digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      char group[16];
      // Lower limbs need their leading zeros: limbs 5 and 1 mean 1000000005, not 15.
      std::snprintf(group, sizeof group, "%09u", static_cast<unsigned>(*limb));
      text += group;
    }
    return text;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

}  // namespace

ExactDecimal exact_decimal(float magnitude) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  const int biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  int binary_exponent = -149;  // subnormal numbers
  if (biased_exponent > 0) {
    // Normal numbers leave their top mantissa bit unstored; 0.5 has biased exponent 126 and
    // becomes 2^23 x 2^-24.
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
  // Zeros at the end stay: 0.5 gives a 5 with 23 zeros and exponent -24.
  return ExactDecimal{whole.digits(), binary_exponent >= 0 ? 0 : binary_exponent};
}

}  // namespace io
