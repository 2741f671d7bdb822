#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "codepage/ascii.h"
#include "io/texts/byte_blocks.h"

// Printable ASCII, 20h to 7Eh: the bytes that a row shows as they stand, with nothing to convert,
// expand, cut or send as transparent data. Most source lines are nothing else, so the bytes are
// tested a block or a word at a time; a run shorter than a block, and every run on a host without
// blocks, goes by words and then bytes.
namespace io {

// The high bit of every byte of an eight-byte word.
inline constexpr std::uint64_t word_high_bits = 0x8080808080808080u;

// A word whose high bits are set when `word` holds a byte below 20h or a byte 7Fh, and only then.
// A borrow may also mark a byte above such a byte, so the bytes are then told apart one by one.
inline std::uint64_t control_byte_marks(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  const std::uint64_t below_blank = (word - 0x20 * ones) & ~word;
  const std::uint64_t del = word ^ (0x7f * ones);
  const std::uint64_t is_del = (del - ones) & ~del;
  return below_blank | is_del;
}

// The first byte from `begin` before `end` that is not printable ASCII; `end` when there is none.
inline const char* first_outside_printable(const char* begin, const char* end) {
#if defined(__SSE2__)
  if (end - begin >= byte_blocks::block_size) {
    const auto outside = [](byte_blocks::Block block) {
      return byte_blocks::outside_printable(block);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(begin);
    const auto* found =
        byte_blocks::first_found(bytes, reinterpret_cast<const unsigned char*>(end), outside);
    return begin + (found - bytes);
  }
#endif
  const char* at = begin;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A high bit set, a byte below 20h, or a byte 7Fh: each leaves a high bit.
    if ((word | control_byte_marks(word)) & word_high_bits) break;  // found one by one below
  }
  for (; at != end; ++at) {
    const auto code = static_cast<unsigned char>(*at);
    if (code >= 0x80 || codepage::is_control_byte(code)) return at;
  }
  return end;
}

// True when every byte of `text` is printable ASCII.
inline bool is_printable_ascii(std::string_view text) {
  return first_outside_printable(text.data(), text.data() + text.size()) ==
         text.data() + text.size();
}

}  // namespace io
