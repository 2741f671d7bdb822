#pragma once

#include <cstdint>

#include "platform/dos/data_segment.h"
#include "platform/dos/int21h_service.h"

// Interrupt 21h requests straight to the host's drive C:, with the tests' own places for texts
// in the data segment.
namespace support {

// Places of the tests' own texts in the data segment.
inline std::uint16_t search_offset() {
  static const std::uint16_t offset = platform::data_segment().allocate(512);
  return offset;
}
inline std::uint16_t area_offset() {
  static const std::uint16_t offset = platform::data_segment().allocate(128);
  return offset;
}

// Issues function `ax` with the data segment in ds and es; gives the registers DOS left.
inline platform::Registers dos(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0,
                               std::uint16_t si = 0) {
  platform::Registers r;
  r.ax = ax;
  r.cx = cx;
  r.dx = dx;
  r.si = si;
  r.ds = platform::DataSegment::segment;
  r.es = platform::DataSegment::segment;
  platform::host_int21h().interrupt(0x21, r);
  return r;
}

// True when the request failed: carry set, the code in ax.
inline bool failed(const platform::Registers& r) { return (r.flags & platform::carry_flag) != 0; }

}  // namespace support
