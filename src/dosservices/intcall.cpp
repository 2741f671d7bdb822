/*
 * Passes a register block to a software interrupt and copies the registers it leaves into an
 * output block. dos_request fixes the number at 21h and runs INTCALL under the trap, so an
 * exception shows up in TRAPERR and not at the caller.
 */
#include "dosservices/intcall.h"

#include "dosservices/dos_services.h"
#include "platform/machine.h"

namespace dosservices {
namespace {

// The field -1 is replaced by the program's data segment; any other value passes unchanged as 16
// bits.
std::uint16_t segment_register(std::int16_t field) {
  return field == own_data_segment ? platform::DataSegment::segment : word(field);
}

}  // namespace

void INTCALL(DosServices& module, std::int16_t& number, const DOSREGS& in, DOSREGS& out) {
  // The range must hold before the cast below, where 256 would become interrupt 0.
  if (number < 0 || number > 255) {
    number = -1;
    return;
  }
  platform::Registers registers;
  registers.ax = word(in.ax);
  registers.bx = word(in.bx);
  registers.cx = word(in.cx);
  registers.dx = word(in.dx);
  registers.si = word(in.si);
  registers.ds = segment_register(in.ds);
  registers.es = segment_register(in.es);
  module.machine().interrupts->interrupt(static_cast<std::uint8_t>(number), registers);
  // An exception from the interrupt skips these copies, so after a trapped error `out` still holds
  // the previous request's registers.
  out.ax = static_cast<std::int16_t>(registers.ax);
  out.bx = static_cast<std::int16_t>(registers.bx);
  out.cx = static_cast<std::int16_t>(registers.cx);
  out.dx = static_cast<std::int16_t>(registers.dx);
  out.bp = static_cast<std::int16_t>(registers.bp);
  out.si = static_cast<std::int16_t>(registers.si);
  out.flags = static_cast<std::int16_t>(registers.flags);
  out.ds = static_cast<std::int16_t>(registers.ds);
  out.es = static_cast<std::int16_t>(registers.es);
}

void dos_request(DosServices& module, const DOSREGS& in, DOSREGS& out) {
  std::int16_t number = dos_interrupt_number;
  trapped(module, [&] { INTCALL(module, number, in, out); });
}

}  // namespace dosservices
