#include "listing/text/utf8.h"

#include <string>

namespace listing {
std::size_t unfinished_character_length(std::string_view text) {
  std::size_t length = 1;  // the bytes from the last one that is no continuation byte
  while (length < 4 && length <= text.size() &&
         is_continuation_byte(static_cast<unsigned char>(text[text.size() - length])))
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
