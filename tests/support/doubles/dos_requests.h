#pragma once

#include <cstdint>

#include "platform/dos/data_segment.h"
#include "platform/dos/int21h_service.h"
#include "platform/machine.h"

// Interrupt 21h requests straight to a machine's drive C:, with the tests' own places for texts
// in its data segment.
namespace support {

struct DosRequests {
  explicit DosRequests(platform::Machine& machine)
      : machine(machine),
        search(machine.segment.allocate(512)),
        area(machine.segment.allocate(128)) {}

  // Issues function `ax` with the data segment in ds and es; gives the registers DOS left.
  platform::Registers dos(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0,
                          std::uint16_t si = 0) {
    platform::Registers r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    r.si = si;
    r.ds = platform::DataSegment::segment;
    r.es = platform::DataSegment::segment;
    machine.dos.interrupt(0x21, r);
    return r;
  }

  platform::Machine& machine;
  // Places of the tests' own texts in the data segment.
  const std::uint16_t search;
  const std::uint16_t area;
};

// True when the request failed: carry set, the code in ax.
inline bool failed(const platform::Registers& r) { return (r.flags & platform::carry_flag) != 0; }

}  // namespace support
