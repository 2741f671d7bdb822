#pragma once

#include <cstdint>

#include "platform/errors/error_numbers.h"

namespace platform {

// The registers of a software interrupt, as DOS sees them.
struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t bp = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
  std::uint16_t flags = 0;
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
};

// Bit 0 of the flags, which DOS sets when a request fails; ax then holds the error code.
inline constexpr std::uint16_t carry_flag = 0x0001;

// AL of Find Next (AH 4Fh) that asks the drive how many more matches the search has, in DX:AX,
// instead of handing out the next one; the search ends.
inline constexpr std::uint8_t count_left_subfunction = 0x01;

}  // namespace platform
