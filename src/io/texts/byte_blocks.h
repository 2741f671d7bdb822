#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bytes tested 16 at a time, for the scans that look for the first byte of some kind in a run of
// text. A test of a block gives a mask, bit i for its byte i, so the first byte found is the
// mask's lowest set bit. Every x86-64 host has SSE2, where a block is one register; where
// __SSE2__ is not defined, none of this is, and the scans test eight-byte words instead.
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
