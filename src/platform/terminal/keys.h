#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The keys of the keyboard as the line editor sees them, whatever bytes the terminal or a
// redirected standard input sent for them: a terminal's, with its escape sequences, or a
// redirected input's, a byte a key.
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

// Turns the bytes a terminal sends into keys: plain bytes as key_of_byte says, and the usual
// escape sequences of xterm, the Linux console, rxvt and their kin for the arrows, Home, End,
// Ins, Del, Ctrl+Left, Ctrl+Right and Ctrl+End. An ESC that nothing follows within the short
// wait is the Esc key.
class KeyDecoder {
 public:
  static constexpr int end_of_input = -1;
  static constexpr int nothing_yet = -2;

  // Returns the next byte (0 to 255) or end_of_input. With `short_wait` set it gives up after a
  // short time and returns nothing_yet; without it, it waits as long as it takes.
  using ReadByte = std::function<int(bool short_wait)>;

  explicit KeyDecoder(ReadByte read_byte) : read_byte_(std::move(read_byte)) {}

  Key next();
  // Forgets a byte read ahead, as part of emptying the keyboard.
  void forget_pending() { pending_.reset(); }

 private:
  Key after_escape();
  Key control_sequence();
  Key single_shift();
  int read(bool short_wait);

  ReadByte read_byte_;
  std::optional<int> pending_;
};

// Turns the bytes of a redirected standard input into keys, one byte a key, without escape
// sequences. CR, LF and the pair CR LF each give one Enter: host text files end their lines
// with LF, DOS ones with CR LF.
class RedirectedKeys {
 public:
  static constexpr int end_of_input = -1;

  // The key for the next `byte` (0 to 255, or end_of_input); nothing for the LF of a CR LF.
  std::optional<Key> feed(int byte);

 private:
  bool after_cr_ = false;
};

}  // namespace platform
