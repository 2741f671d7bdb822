#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as today's sources are written: its characters, decoded and checked in one step.
namespace listing {

// What decode_character gives where no well-formed sequence starts.
inline constexpr char32_t not_utf8 = 0xFFFFFFFF;

inline bool is_continuation_byte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character of the well-formed sequence that starts at byte `at` of `text`, and `at` moved
// past it; not_utf8, with `at` unchanged, where none starts there. Well-formed means shortest
// forms only, no surrogates, nothing above U+10FFFF. Inline: a converted line calls it for
// every character from 80h.
[[gnu::always_inline]] inline char32_t decode_character(std::string_view text, std::size_t& at) {
  const std::size_t left = text.size() - at;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // The second byte's range rules out overlong forms (C0h, C1h, E0h, F0h), surrogates (EDh)
  // and characters above U+10FFFF (F4h).
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !is_continuation_byte(byte(1))) return not_utf8;
    const auto c = static_cast<char32_t>((lead & 0x1F) << 6 | (byte(1) & 0x3F));
    at += 2;
    return c;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    if (left < 3 || byte(1) < low || byte(1) > high || !is_continuation_byte(byte(2))) return not_utf8;
    const auto c = static_cast<char32_t>((lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
    at += 3;
    return c;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    if (left < 4 || byte(1) < low || byte(1) > high || !is_continuation_byte(byte(2)) ||
        !is_continuation_byte(byte(3)))
      return not_utf8;
    const auto c = static_cast<char32_t>((lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 |
                                         (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F));
    at += 4;
    return c;
  }
  return not_utf8;
}

// How many bytes at the end of `text` (0 to 3) begin a well-formed character that they stop
// short of: the bytes that a cut through the middle of a character left behind.
std::size_t unfinished_character_length(std::string_view text);

// The byte order mark that some editors put at the start of a UTF-8 file.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace listing
