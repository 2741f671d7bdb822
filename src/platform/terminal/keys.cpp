#include "platform/terminal/keys.h"

#include "codepage/ascii.h"

namespace platform {

Key key_of_byte(unsigned char byte) {
  switch (byte) {
    case 0x0D:
    case 0x0A: return Key::of(KeyCode::enter);
    case 0x08:
    case 0x7F: return Key::of(KeyCode::backspace);
    case 0x09: return Key::of(KeyCode::tab);
    case 0x1B: return Key::of(KeyCode::escape);
    case 0x03: return Key::of(KeyCode::interrupt);
    default:
      return codepage::is_control_byte(byte) ? Key::of(KeyCode::other) : Key::character(byte);
  }
}

}  // namespace platform
