#pragma once

#include <cstdint>

#include "dosservices/dos_services.h"
#include "dosservices/dosregs.h"

namespace dosservices {

inline constexpr std::int16_t dos_interrupt_number = 33;  // 21h

// Issues software interrupt `number`, on the machine of `module`, with the registers of `in` and
// puts the registers as DOS left them into `out` (ax, bx, cx, dx, bp, si, flags, ds, es; di stays
// as it was). A number outside 0 to 255 issues nothing and becomes -1; out then stays as it was.
void INTCALL(DosServices& module, std::int16_t& number, const DOSREGS& in, DOSREGS& out);

// One DOS request of a routine: interrupt 21h through INTCALL, under the module trap.
void dos_request(DosServices& module, const DOSREGS& in, DOSREGS& out);

}  // namespace dosservices
