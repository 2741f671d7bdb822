#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "codepage/cp437.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The scans that find the first byte of a kind in a run of text: the first byte outside printable
// ASCII, and the first control byte. Each tests a block or a word at a time.

// Blocks of 16 bytes, for these scans and the others of the source reader. A test of a block
// gives a mask, bit i for its byte i, so the first byte found is the mask's lowest set bit. Every
// x86-64 host has SSE2, where a block is one register; where __SSE2__ is not defined, none of this
// is, and the scans test eight-byte words instead.
#if defined(__SSE2__)
namespace io::byte_blocks {

inline constexpr int block_size = 16;

using Block = __m128i;

inline Block load(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const Block*>(at));
}

// The bytes outside printable ASCII, 20h to 7Eh. Adding 60h turns 20h-7Eh into 80h-DEh, the
// lowest signed bytes, and every other byte into one above them: one signed compare finds the
// printable ones, and the mask of the others is the rest of the 16 bits.
inline std::uint32_t outside_printable(Block bytes) {
  const Block moved = _mm_add_epi8(bytes, _mm_set1_epi8(0x60));
  const Block printable = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0xDF)));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(printable)) ^ 0xFFFFu;
}

// The control bytes, 00h-1Fh and 7Fh: those that the unsigned minimum with 1Fh leaves as they
// are, and 7Fh.
inline std::uint32_t control_bytes(Block bytes) {
  const Block low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
  const Block del = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(low | del));
}

// The bytes equal to any of `values`.
template <typename... Values>
inline std::uint32_t equal_to_any(Block bytes, Values... values) {
  const Block hits = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(values))) | ...);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}

// The first byte from `begin` before `end` whose bit `test` sets in the mask of its block; `end`
// when there is none. The run must hold at least one block. Its last block may reach back over
// bytes that an earlier block tested already and found clear, so no byte is tested alone.
template <typename Test>
inline const unsigned char* first_found(const unsigned char* begin, const unsigned char* end,
                                        Test test) {
  const unsigned char* const last = end - block_size;
  for (const unsigned char* at = begin; at < last; at += block_size) {
    if (const std::uint32_t mask = test(load(at))) return at + std::countr_zero(mask);
  }
  const std::uint32_t mask = test(load(last));
  return mask != 0 ? last + std::countr_zero(mask) : end;
}

}  // namespace io::byte_blocks
#endif

namespace io {

// Printable ASCII, 20h to 7Eh: the bytes that a row shows as they stand, with nothing to convert,
// expand, cut or send as transparent data. Most source lines are nothing else, so the bytes are
// tested a block or a word at a time; a run shorter than a block, and every run on a host without
// blocks, goes by words and then bytes.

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

// Control bytes, 00h-1Fh and 7Fh: in a run of text the bytes that end a line, cut it or stand for
// more than a glyph of their own. A line of printable ASCII and bytes from 80h holds none before
// its line end, so the scan for its end looks for all of them at once, a block at a time.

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
