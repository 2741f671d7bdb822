#pragma once

#include <cstddef>
#include <cstdint>

// The register block of the DOS services and the software interrupt that takes and gives it.
namespace dosservices {

class DosServices;

// Ten signed 16-bit registers in this order. In an input block a ds or es of -1 means the
// program's own data segment.
struct DOSREGS {
  std::int16_t ax = 0;
  std::int16_t bx = 0;
  std::int16_t cx = 0;
  std::int16_t dx = 0;
  std::int16_t bp = 0;
  std::int16_t si = 0;
  std::int16_t di = 0;
  std::int16_t flags = 0;
  std::int16_t ds = -1;
  std::int16_t es = -1;
};
static_assert(sizeof(DOSREGS) == 20 && offsetof(DOSREGS, flags) == 14 &&
              offsetof(DOSREGS, es) == 18);

inline constexpr std::int16_t own_data_segment = -1;

// Clears an input block before a request: ax to flags 0, ds and es -1.
inline void clear_block(DOSREGS& block) { block = DOSREGS{}; }

// The carry flag of an output block: set when the request failed.
inline bool carry_set(const DOSREGS& block) { return (block.flags & 1) != 0; }

// A register's value as an unsigned 16-bit number.
inline std::uint16_t word(std::int16_t value) { return static_cast<std::uint16_t>(value); }

inline constexpr std::int16_t dos_interrupt_number = 33;  // 21h

// Issues software interrupt `number`, on the machine of `module`, with the registers of `in` and
// puts the registers as DOS left them into `out` (ax, bx, cx, dx, bp, si, flags, ds, es; di stays
// as it was). A number outside 0 to 255 issues nothing and becomes -1; out then stays as it was.
void INTCALL(DosServices& module, std::int16_t& number, const DOSREGS& in, DOSREGS& out);

// One DOS request of a routine: interrupt 21h through INTCALL, under the module trap.
void dos_request(DosServices& module, const DOSREGS& in, DOSREGS& out);

}  // namespace dosservices
