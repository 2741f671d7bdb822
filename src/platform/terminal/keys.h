#pragma once

#include <cstdint>

// The keys of the keyboard as the line editor sees them, whatever bytes the terminal or a
// redirected standard input sent for them.
namespace platform {

enum class KeyCode : std::uint8_t {
  character,  // a printable byte, held in Key::byte
  enter,
  backspace,
  tab,
  escape,
  del,
  ins,
  home,
  end,
  left,
  right,
  ctrl_left,
  ctrl_right,
  ctrl_end,
  interrupt,     // Ctrl+C, or Ctrl+Break where the terminal has one
  other,         // Up, Down, function keys and other keys without an editing meaning
  end_of_input,  // the keyboard or the redirected input has nothing more to give
};

struct Key {
  KeyCode code = KeyCode::other;
  unsigned char byte = 0;  // the character of KeyCode::character

  static constexpr Key of(KeyCode code) { return Key{code, 0}; }
  static constexpr Key character(unsigned char byte) { return Key{KeyCode::character, byte}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// The key that one byte stands for on its own: CR and LF are Enter, BS and DEL Backspace, HT
// Tab, ESC Escape, ETX (Ctrl+C) an interrupt, other control bytes keys without an editing
// meaning, and every other byte (80h to FFh included) a character.
Key key_of_byte(unsigned char byte);

}  // namespace platform
