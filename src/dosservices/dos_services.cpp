/*
 * Carries the DOS requests of the routines: it keeps texts at fixed offsets in the data segment,
 * turns register blocks into machine registers and back, and maps exceptions to error numbers. A
 * routine puts a text's offset into its input block and calls dos_request, which runs INTCALL
 * under the trap. Failures end up in TRAPERR, which the routine reads before it uses the output
 * block.
 */
#include "dosservices/dos_services.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "platform/dos/data_segment.h"
#include "platform/machine.h"

namespace dosservices {
namespace {

// Since -1 stands for the program's own segment, FFFFh itself cannot be asked for as a segment.
std::uint16_t segment_register(std::int16_t field) {
  return field == own_data_segment ? platform::DataSegment::segment : word(field);
}

}  // namespace

AddressedText::AddressedText(platform::DataSegment& segment, std::size_t size)
    : segment_(&segment), offset_(segment.allocate(size)), size_(size) {}

void AddressedText::fill(char c) const { segment_->write(offset_, std::string(size_, c)); }

std::string AddressedText::read() const { return segment_->read(offset_, size_); }

// Shorter bytes leave the rest of the room as it was; fill() first where old content would matter.
void AddressedText::write(std::string_view bytes) const {
  if (bytes.size() > size_)
    throw std::length_error("text does not fit its place in the data segment");
  segment_->write(offset_, bytes);
}

DosServices::DosServices(platform::Machine& machine) : machine_(machine) {}

// Only an empty slot reserves room, so a later call returns the first text and ignores `size`. If
// reserving throws, the slot stays empty and the next call tries again.
const AddressedText& DosServices::text(std::optional<AddressedText>& slot, std::size_t size) {
  if (!slot) slot.emplace(machine().segment, size);
  return *slot;
}

// Rethrows the current exception to sort it by type, so it may be called only while a handler is
// running; elsewhere the bare throw ends the program.
std::int16_t caught_error_number() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return platform::err::out_of_string_space;
  } catch (const std::length_error&) {
    return platform::err::out_of_string_space;
  } catch (...) {
    return platform::err::illegal_function_call;
  }
}

void INTCALL(DosServices& module, std::int16_t& number, const DOSREGS& in, DOSREGS& out) {
  // Checked before the cast to eight bits, which would otherwise turn 289 into 33, the DOS
  // interrupt.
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
  // Written only after the interrupt returns: if it throws, `out` keeps its old values. Every
  // input has been read by now, so `in` and `out` may be the same block.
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
  // A local copy, because INTCALL takes the number by reference and may overwrite it.
  std::int16_t number = dos_interrupt_number;
  trapped(module, [&] { INTCALL(module, number, in, out); });
}

}  // namespace dosservices
