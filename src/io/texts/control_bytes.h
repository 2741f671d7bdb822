#pragma once

#include <cstdint>
#include <cstring>

#include "codepage/ascii.h"
#include "io/texts/byte_blocks.h"
#include "io/texts/printable_ascii.h"

// Control bytes, 00h-1Fh and 7Fh: in a run of text the bytes that end a line, cut it or stand for
// more than a glyph of their own. A line of printable ASCII and bytes from 80h holds none before
// its line end, so the scan for its end looks for all of them at once, a block at a time.
namespace io {

// The first control byte from `begin` before `end`; `end` when there is none.
inline const char* first_control_byte(const char* begin, const char* end) {
#if defined(__SSE2__)
  if (end - begin >= byte_blocks::block_size) {
    const auto controls = [](byte_blocks::Block block) {
      return byte_blocks::control_bytes(block);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(begin);
    const auto* found =
        byte_blocks::first_found(bytes, reinterpret_cast<const unsigned char*>(end), controls);
    return begin + (found - bytes);
  }
#endif
  const char* at = begin;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if (control_byte_marks(word) & word_high_bits) break;  // found one by one below
  }
  for (; at != end; ++at) {
    if (codepage::is_control_byte(static_cast<unsigned char>(*at))) return at;
  }
  return end;
}

}  // namespace io
