/*
 * Turns redirected input into keys byte by byte, remembering only whether the last byte was CR.
 */
#include "platform/terminal/redirected_keys.h"

namespace platform {

std::optional<Key> RedirectedKeys::feed(int byte) {
  // Saved before the update below: CR LF gives one Enter, LF LF gives two.
  const bool after_cr = after_cr_;
  after_cr_ = byte == '\r';
  if (byte == end_of_input) return Key::of(KeyCode::end_of_input);
  if (byte == '\n' && after_cr) return std::nullopt;
  return key_of_byte(static_cast<unsigned char>(byte));
}

}  // namespace platform
