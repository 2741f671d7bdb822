#pragma once

#include <functional>
#include <optional>

#include "platform/terminal/keys.h"

// The keys that the bytes of standard input stand for: a terminal's, with its escape sequences,
// or a redirected input's, a byte a key.
namespace platform {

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
