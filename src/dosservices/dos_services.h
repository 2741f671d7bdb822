#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dosservices/row_list.h"
#include "platform/errors/error_numbers.h"

namespace platform {
class DataSegment;
class Machine;
}  // namespace platform

// The DOS services as the program offers them: the machinery every routine shares (the register
// block, the texts in the data segment, the error capture and the interrupt call), and their
// state for one run: the trap's error number, the directory scan's entries, each routine's
// register blocks and last result, and the texts they keep in the data segment. The services are
// made for a run and dropped with it; each routine is handed the services it works in.
namespace dosservices {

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

// A text of fixed size that lives in the program's data segment, where DOS requests read and
// write it by address.
class AddressedText {
 public:
  // Reserves the room in `segment`, which must outlive it; throws std::bad_alloc when the data
  // segment is full.
  AddressedText(platform::DataSegment& segment, std::size_t size);

  std::uint16_t offset() const { return offset_; }
  std::size_t size() const { return size_; }

  void fill(char c) const;
  std::string read() const;
  // Writes `bytes` from the start; throws std::length_error when they do not fit.
  void write(std::string_view bytes) const;

 private:
  platform::DataSegment* segment_;
  std::uint16_t offset_;
  std::size_t size_;
};

inline constexpr std::size_t entry_list_slots = 257;  // slot 0 unused: 256 entries at most

class DosServices {
 public:
  // The services on `machine`: its data segment and its interrupts.
  explicit DosServices(platform::Machine& machine);
  DosServices(const DosServices&) = delete;
  DosServices& operator=(const DosServices&) = delete;

  // 0, or the number of the last error caught since the running routine began.
  std::int16_t TRAPERR = 0;
  // The directory scan's entries, slots 1 to the count of the last scan.
  SlotList<std::string> ENTRYLIST{entry_list_slots};

  // The register blocks and results of the routines; each is kept from call to call.
  DOSREGS scan_in, scan_out;
  DOSREGS curdir_in, curdir_out;
  std::string curdir_result;
  DOSREGS curdrive_in, curdrive_out;
  std::string curdrive_result;
  DOSREGS diskfree_in, diskfree_out;

  // The machine the routines' requests go to.
  platform::Machine& machine() const { return machine_; }

  // A text of `size` bytes in the machine's data segment, reserved at its first use (which throws
  // std::bad_alloc when the segment is full) and kept for the services' life.
  const AddressedText& text(std::optional<AddressedText>& slot, std::size_t size);
  std::optional<AddressedText> findbuf, search_text, path_text;

 private:
  platform::Machine& machine_;
};

// The error capture of the services: each routine sets TRAPERR to 0 on entry; an error raised in
// one of its steps is recorded there and the routine goes on with the next step.

// The error number of the exception being handled: 14 for memory or text space exhausted,
// 5 for anything else.
std::int16_t caught_error_number() noexcept;

// Runs one step under the module trap; a failing step has no further effect.
template <typename Step>
void trapped(DosServices& module, Step&& step) noexcept {
  try {
    step();
  } catch (...) {
    module.TRAPERR = caught_error_number();
  }
}

// The interrupt call of the services: every request a routine makes goes through it.

inline constexpr std::int16_t dos_interrupt_number = 33;  // 21h

// Issues software interrupt `number`, on the machine of `module`, with the registers of `in` and
// puts the registers as DOS left them into `out` (ax, bx, cx, dx, bp, si, flags, ds, es; di stays
// as it was). A number outside 0 to 255 issues nothing and becomes -1; out then stays as it was.
void INTCALL(DosServices& module, std::int16_t& number, const DOSREGS& in, DOSREGS& out);

// One DOS request of a routine: interrupt 21h through INTCALL, under the module trap.
void dos_request(DosServices& module, const DOSREGS& in, DOSREGS& out);

}  // namespace dosservices
