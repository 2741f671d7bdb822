#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "codepage/ascii.h"

// Printable ASCII, 20h to 7Eh: the bytes that a row shows as they stand, with nothing to convert,
// expand, cut or send as transparent data. Most source lines are nothing else, so the bytes are
// tested 16 or 8 at a time.
namespace io {

// The first byte from `begin` before `end` that is not printable ASCII; `end` when there is none.
inline const char* first_outside_printable(const char* begin, const char* end) {
  const char* at = begin;
#if defined(__GNUC__)
  if constexpr (std::endian::native == std::endian::little) {
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    for (; end - at >= 16; at += 16) {
      Bytes16 block;
      std::memcpy(&block, at, sizeof block);
      const auto outside = (block < 0x20) | (block > 0x7e);
      std::uint64_t halves[2];
      std::memcpy(halves, &outside, sizeof halves);
      if (halves[0] != 0) return at + std::countr_zero(halves[0]) / 8;
      if (halves[1] != 0) return at + 8 + std::countr_zero(halves[1]) / 8;
    }
  }
#endif
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A high bit set, a byte below 20h, or a byte 7Fh: each leaves a high bit.
    const std::uint64_t below_blank = (word - 0x20 * ones) & ~word;
    const std::uint64_t del = word ^ (0x7f * ones);
    const std::uint64_t is_del = (del - ones) & ~del;
    if ((word | below_blank | is_del) & highs) break;  // the byte is found one by one below
  }
  for (; at != end; ++at) {
    const auto code = static_cast<unsigned char>(*at);
    if (code >= 0x80 || codepage::is_control_byte(code)) return at;
  }
  return end;
}

// True when every byte of `text` is printable ASCII.
inline bool is_printable_ascii(std::string_view text) {
  return first_outside_printable(text.data(), text.data() + text.size()) == text.data() + text.size();
}

}  // namespace io
