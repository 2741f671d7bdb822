#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as today's sources are written: its characters, decoded and checked in one step.
namespace listing {

// What decode_character gives where no well-formed sequence starts.
inline constexpr char32_t not_utf8 = 0xFFFFFFFF;

inline bool is_continuation_byte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character of the well-formed sequence that starts at `at`, a byte from 80h before `end`,
// and `at` moved past it; not_utf8, with `at` unchanged, where none starts there. Well-formed
// means shortest forms only, no surrogates, nothing above U+10FFFF: the lead byte gives the
// length, the continuation bytes are checked as a whole, and the character's own range tells
// an overlong form, a surrogate or a character beyond Unicode. Inline: a converted line calls it
// for every character from 80h.
[[gnu::always_inline]] inline char32_t decode_sequence(const unsigned char*& at,
                                                       const unsigned char* end) {
  const char32_t lead = at[0];
  const std::ptrdiff_t left = end - at;
  const auto tail = [](unsigned char byte) { return static_cast<char32_t>(byte & 0x3F); };
  if (lead < 0xE0) {
    // 80h-BFh start no sequence; C0h and C1h start only overlong forms.
    if (lead < 0xC2 || left < 2 || !is_continuation_byte(at[1])) return not_utf8;
    const char32_t c = (lead & 0x1F) << 6 | tail(at[1]);
    at += 2;
    return c;
  }
  if (lead < 0xF0) {
    if (left < 3) return not_utf8;
    const unsigned char second = at[1], third = at[2];
    // Both continuation bytes at once: each has its top bits 10.
    if (((second | third << 8) & 0xC0C0) != 0x8080) return not_utf8;
    const char32_t c = (lead & 0x0F) << 12 | tail(second) << 6 | tail(third);
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return not_utf8;
    at += 3;
    return c;
  }
  if (lead > 0xF4 || left < 4 || !is_continuation_byte(at[1]) || !is_continuation_byte(at[2]) ||
      !is_continuation_byte(at[3]))
    return not_utf8;
  const char32_t c = (lead & 0x07) << 18 | tail(at[1]) << 12 | tail(at[2]) << 6 | tail(at[3]);
  if (c < 0x10000 || c > 0x10FFFF) return not_utf8;
  at += 4;
  return c;
}

// The character of the well-formed sequence that starts at byte `at` of `text`, and `at` moved
// past it; not_utf8, with `at` unchanged, where none starts there.
[[gnu::always_inline]] inline char32_t decode_character(std::string_view text, std::size_t& at) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* p = begin + at;
  if (*p < 0x80) {
    ++at;
    return *p;
  }
  const char32_t c = decode_sequence(p, begin + text.size());
  at = static_cast<std::size_t>(p - begin);
  return c;
}

// How many bytes at the end of `text` (0 to 3) begin a well-formed character that they stop
// short of: the bytes that a cut through the middle of a character left behind.
std::size_t unfinished_character_length(std::string_view text);

// The byte order mark that some editors put at the start of a UTF-8 file.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace listing
