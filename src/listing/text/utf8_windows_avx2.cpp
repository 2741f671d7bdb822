#include "listing/text/utf8_windows_avx2.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "io/texts/byte_scans.h"
#include "listing/text/pc8.h"
#include "listing/text/utf8.h"
#include "listing/text/utf8_lone_character.h"
#include "listing/text/utf8_windows.h"
#include "platform/process/processor_features.h"

#if defined(LISTING_UTF8_WINDOWS_X86)
#include <immintrin.h>

namespace listing {
namespace {

// For each mask of 8 bits, the byte shuffle that packs the bytes at its set bits to the front, in
// order.
constexpr auto packing_shuffles = [] {
  std::array<std::uint64_t, 256> shuffles{};
  for (unsigned mask = 0; mask < shuffles.size(); ++mask) {
    std::uint64_t shuffle = 0x8080808080808080u;  // 80h: a zero byte
    unsigned packed = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if ((mask >> bit & 1) == 0) continue;
      shuffle = (shuffle & ~(std::uint64_t{0xFF} << 8 * packed)) | std::uint64_t{bit} << 8 * packed;
      ++packed;
    }
    shuffles[mask] = shuffle;
  }
  return shuffles;
}();

// Byte tests that give FFh for each byte that passes, 00h for the others, and their masks: bit i
// for byte i.
[[gnu::target("avx2")]] inline unsigned mask_of(__m128i passed) {
  return static_cast<unsigned>(_mm_movemask_epi8(passed));
}

// The bytes whose signed value is below `bound`.
[[gnu::target("avx2")]] inline __m128i bytes_below(__m128i bytes, signed char bound) {
  return _mm_cmplt_epi8(bytes, _mm_set1_epi8(bound));
}

// The bytes from `low` to `high`: moved so that `low` becomes -128, one signed compare.
[[gnu::target("avx2")]] inline __m128i bytes_in_range(__m128i bytes, unsigned char low,
                                                      unsigned char high) {
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - low)));
  return bytes_below(moved, static_cast<signed char>(-128 + (high - low) + 1));
}

// The PC-8 bytes of eight characters below 10000h, one in each 32-bit lane: gathered as the
// aligned four bytes of the table that hold each, then shifted down.
[[gnu::target("avx2")]] inline __m256i pc8_of(__m128i eight_characters) {
  const __m256i index = _mm256_cvtepu16_epi32(eight_characters);
  const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pc8_bytes.data()),
                                               _mm256_andnot_si256(_mm256_set1_epi32(3), index), 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(index, _mm256_set1_epi32(3)), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(0xFF));
}

// Writes the bytes of `eight` at the set bits of `mask` at `out`, packed in order, and moves `out`
// past them; the store is eight bytes wide.
[[gnu::target("avx2")]] inline void pack(__m128i eight, unsigned mask, char*& out) {
  const __m128i shuffle =
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&packing_shuffles[mask]));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(eight, shuffle));
  out += std::popcount(mask);
}

// Converts the window of 16 bytes at `p`, the bits of `valid` its bytes of text (any others are
// zeros after the text), writing at `out` and moving it on. `claimed_ahead`: its first bytes that
// end the character before it, set to the same for the next window. A window converts printable
// ASCII and well-formed two- and three-byte characters: each as its PC-8 byte, or as "?" when it
// has none. At the first character it leaves (anything else: a tab, a control byte, a four-byte
// form, the ellipsis, a glyph whose byte is a control byte) it writes what comes before and
// returns where that character starts; 16 when it took the whole window, and -1 when what it
// writes is not well-formed. A character at the window's end is written by it, and its bytes
// after the window are checked here, so the next window only takes them as claimed.
[[gnu::target("avx2"), gnu::always_inline]] inline int convert_window(const unsigned char* p,
                                                                      unsigned valid,
                                                                      unsigned& claimed_ahead,
                                                                      char*& out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i printable_bytes = bytes_in_range(bytes, 0x20, 0x7E);
  const unsigned printable = mask_of(printable_bytes);
  const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  const __m128i thirds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
  const unsigned continuation = mask_of(bytes_below(bytes, -64));  // 80h-BFh
  const unsigned lead2 = mask_of(bytes_in_range(bytes, 0xC2, 0xDF));
  const unsigned lead3 = mask_of(bytes_in_range(bytes, 0xE0, 0xEF));
  const unsigned leads = lead2 | lead3;

  // The character of every position, as if one started there, in 16-bit lanes.
  const __m256i first = _mm256_cvtepu8_epi16(bytes);
  const __m256i second = _mm256_and_si256(_mm256_cvtepu8_epi16(seconds), _mm256_set1_epi16(0x3F));
  const __m256i third = _mm256_and_si256(_mm256_cvtepu8_epi16(thirds), _mm256_set1_epi16(0x3F));
  const __m256i two_byte = _mm256_or_si256(
      _mm256_slli_epi16(_mm256_and_si256(first, _mm256_set1_epi16(0x1F)), 6), second);
  const __m256i three_byte =  // the shift leaves the lead byte's low four bits
      _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(first, 12), _mm256_slli_epi16(second, 6)),
                      third);
  const __m256i characters =
      _mm256_blendv_epi8(two_byte, three_byte, _mm256_cmpgt_epi16(first, _mm256_set1_epi16(0xDF)));

  // Their PC-8 bytes: 0 for a character without one, 01h-1Fh and 7Fh for a glyph of a control byte.
  // Characters from U+3000 (lead bytes E3h-EFh) have none, so a window of CJK needs no lookup.
  static_assert(pc8_characters_end == 0x3000);
  __m128i mapped = _mm_setzero_si128();
  if ((lead2 | mask_of(bytes_in_range(bytes, 0xE0, 0xE2))) != 0) {
    const __m256i words = _mm256_permute4x64_epi64(
        _mm256_packus_epi32(pc8_of(_mm256_castsi256_si128(characters)),
                            pc8_of(_mm256_extracti128_si256(characters, 1))),
        0xD8);
    mapped = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
  }
  const __m128i none = _mm_cmpeq_epi8(mapped, _mm_setzero_si128());
  const __m128i control =
      _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(mapped, _mm_set1_epi8(0x1F)), mapped),
                   _mm_cmpeq_epi8(mapped, _mm_set1_epi8(0x7F)));
  // The ellipsis, E2h 80h A6h, prints as three bytes.
  const __m128i ellipsis =
      _mm_and_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE2))),
                    _mm_and_si128(_mm_cmpeq_epi8(seconds, _mm_set1_epi8(static_cast<char>(0x80))),
                                  _mm_cmpeq_epi8(thirds, _mm_set1_epi8(static_cast<char>(0xA6)))));

  // The first character left, and the positions before it, which the window takes.
  const unsigned left = (valid & ~(printable | continuation | leads)) |
                        (leads & mask_of(_mm_or_si128(_mm_andnot_si128(none, control), ellipsis)));
  const int stop = left != 0 ? std::countr_zero(left) : 16;
  const unsigned taken = (1u << stop) - 1;

  // Well-formed: each lead byte has its continuation bytes, no continuation byte stands alone,
  // and the second byte after E0h (no overlong form) and EDh (no surrogate) is in its range.
  const unsigned claimed = leads << 1 | lead3 << 2 | claimed_ahead;
  const unsigned low_second = mask_of(bytes_below(seconds, -96));  // 80h-9Fh
  const unsigned e0 = mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xE0))));
  const unsigned ed = mask_of(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xED))));
  const unsigned not_utf8 = (leads & ~mask_of(bytes_below(seconds, -64))) |
                            (lead3 & ~mask_of(bytes_below(thirds, -64))) | (e0 & low_second) |
                            (ed & ~low_second) | (continuation ^ (claimed & 0xFFFF));
  if ((not_utf8 & taken) != 0) return -1;

  // The bytes of the characters that start before the stop, packed eight positions at a time.
  const __m128i shown = _mm_or_si128(mapped, _mm_and_si128(none, _mm_set1_epi8('?')));
  const __m128i converted = _mm_blendv_epi8(shown, bytes, printable_bytes);
  const unsigned starts = (printable | leads) & taken;
  pack(converted, starts & 0xFF, out);
  pack(_mm_srli_si128(converted, 8), starts >> 8, out);
  claimed_ahead = claimed >> 16;
  return stop;
}

}  // namespace

// The windows go at a fixed stride of 16 bytes, so that where a window starts never waits for what
// the window before it found; that is what makes them faster than a loop over the characters.
[[gnu::target("avx2")]] bool convert_utf8_windows_avx2(const unsigned char*& at,
                                                       const unsigned char* end, char*& out) {
  while (convert_lone_utf8_character(at, end, out)) {
    if (at == end || *at < 0x80) return true;
  }
  unsigned claimed_ahead = 0;
  const unsigned char* p = at;
  for (; end - p >= static_cast<std::ptrdiff_t>(utf8_window_reach); p += 16) {
    // Printable ASCII alone, as in the rest of a line after its one accented word, is copied. (A
    // window that starts with bytes claimed by the character before it holds continuation bytes.)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (mask_of(bytes_in_range(bytes, 0x20, 0x7E)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      out += 16;
      continue;
    }
    const int stop = convert_window(p, 0xFFFF, claimed_ahead, out);
    if (stop < 0) return false;
    if (stop < 16) {
      at = p + stop;
      return true;
    }
  }
  // Last bytes of printable ASCII alone, as a line ends after its one accented word, are copied.
  const std::size_t rest = static_cast<std::size_t>(end - p);
  if (claimed_ahead == 0 && io::first_outside_printable(reinterpret_cast<const char*>(p),
                                                        reinterpret_cast<const char*>(end)) ==
                                reinterpret_cast<const char*>(end)) {
    std::memcpy(out, p, rest);
    out += rest;
    at = end;
    return true;
  }
  // Any others, too few for a window to read in place, go from a copy padded with zeros: a zero
  // byte is no text of a window, and no continuation byte, so a character cut by the end of the
  // text is found not well-formed.
  alignas(16) unsigned char last[2 * 16 + utf8_window_reach] = {};
  std::memcpy(last, p, rest);
  for (std::size_t done = 0; done < rest; done += 16) {
    const unsigned valid = rest - done >= 16 ? 0xFFFF : (1u << (rest - done)) - 1;
    const int stop = convert_window(last + done, valid, claimed_ahead, out);
    if (stop < 0) return false;
    if (stop < 16) {
      at = p + done + static_cast<std::size_t>(stop);
      return true;
    }
  }
  at = end;
  return true;
}

bool processor_runs_avx2_windows() {
  return platform::processor_has(platform::ProcessorFeature::avx2);
}

}  // namespace listing

#endif
