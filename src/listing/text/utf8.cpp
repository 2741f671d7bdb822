#include "listing/text/utf8.h"

#include <string>

namespace listing {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t decode_character(std::string_view text, std::size_t& at) {
  const std::size_t left = text.size() - at;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // The second byte's range rules out overlong forms (E0h, F0h), surrogates (EDh) and
  // characters above U+10FFFF (F4h).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return not_utf8;
  }
  if (left < length || byte(1) < low || byte(1) > high) return not_utf8;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (!continuation(byte(k))) return not_utf8;
    c = (c << 6) | (byte(k) & 0x3F);
  }
  at += length;
  return c;
}

std::size_t unfinished_character_length(std::string_view text) {
  std::size_t length = 1;  // the bytes from the last one that is no continuation byte
  while (length < 4 && length <= text.size() &&
         continuation(static_cast<unsigned char>(text[text.size() - length])))
    ++length;
  if (length == 4 || length > text.size()) return 0;
  const std::string_view tail = text.substr(text.size() - length);
  const auto lead = static_cast<unsigned char>(tail[0]);
  const std::size_t needed = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (needed <= length) return 0;
  if (length == 1) return 1;  // some second byte in its range completes it
  // The second byte is there and decides; the bytes after it need only be continuation bytes.
  std::string completed(tail);
  completed.append(needed - length, '\x80');
  std::size_t at = 0;
  return decode_character(completed, at) != not_utf8 ? length : 0;
}

}  // namespace listing
