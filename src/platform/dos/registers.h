#pragma once

#include <cstdint>

#include "platform/errors/error_numbers.h"

// The software interrupts that the program issues, and the registers they are issued with. A
// machine serves them with its interrupt 21h service unless a test puts another in its place, for
// example one that fails a chosen request of a directory scan.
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

class Interrupts {
 public:
  virtual ~Interrupts() = default;
  // Issues interrupt `number` with `registers` loaded; they hold what DOS left in them afterwards.
  virtual void interrupt(std::uint8_t number, Registers& registers) = 0;
};

}  // namespace platform
