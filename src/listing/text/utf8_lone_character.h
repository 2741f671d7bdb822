#pragma once

// The one UTF-8 character of a line of ASCII, as the one accented word of a comment is: both
// windows try it first, inline, since a window for it costs more than converting it alone.
#include "listing/text/utf8_windows_avx2.h"

#if defined(LISTING_UTF8_WINDOWS_X86)
#include <emmintrin.h>

#include <cstring>

#include "io/texts/byte_scans.h"
#include "listing/text/pc8.h"
#include "listing/text/utf8.h"

namespace listing {

// A character followed by printable ASCII to the end of the 16 bytes from `at`: converted on its
// own and the run of ASCII after it copied; `at` and `out` moved past them. False, with nothing
// written, for any other text, which most other texts tell by the one test of their 16 bytes.
[[gnu::target("sse2"), gnu::always_inline]] inline bool convert_lone_utf8_character(
    const unsigned char*& at, const unsigned char* end, char*& out) {
  if (end - at < 16 || at[0] >= 0xF0) return false;
  const unsigned length = at[0] >= 0xE0 ? 3 : 2;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const auto printable = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
      _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)))));
  if (printable >> length != 0xFFFFu >> length) return false;
  const unsigned char* p = at;
  const char32_t c = decode_sequence(p, end);
  if (c == not_utf8 || c >= pc8_table_size || c == horizontal_ellipsis) return false;
  const unsigned char mapped = pc8_bytes[c];
  if (mapped != 0 && (mapped < 0x20 || mapped == 0x7F)) return false;
  const auto* const run_end = reinterpret_cast<const unsigned char*>(io::first_outside_printable(
      reinterpret_cast<const char*>(at + 16), reinterpret_cast<const char*>(end)));
  *out++ = static_cast<char>(mapped != 0 ? mapped : '?');
  std::memcpy(out, p, static_cast<std::size_t>(run_end - p));
  out += run_end - p;
  at = run_end;
  return true;
}

}  // namespace listing

#endif
