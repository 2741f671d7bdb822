#include "platform/terminal/keys.h"

#include <vector>

#include "codepage/cp437.h"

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

namespace {

constexpr unsigned char escape_byte = 0x1B;

// A modifier parameter of a sequence (2 = Shift, 3 = Alt, 5 = Ctrl, ...) holds Ctrl when bit 2
// of its value less one is set.
bool has_ctrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

Key arrow_or_home_end(char final_byte, bool ctrl) {
  switch (final_byte) {
    case 'C': return Key::of(ctrl ? KeyCode::ctrl_right : KeyCode::right);
    case 'D': return Key::of(ctrl ? KeyCode::ctrl_left : KeyCode::left);
    case 'H': return Key::of(ctrl ? KeyCode::other : KeyCode::home);
    case 'F': return Key::of(ctrl ? KeyCode::ctrl_end : KeyCode::end);
    default:  // Up, Down, and the keypad centre key
      return Key::of(KeyCode::other);
  }
}

// ESC [ number ~ and ESC [ number ; modifier ~ (and rxvt's ESC [ number ^ for Ctrl).
Key editing_key(int number, bool ctrl) {
  switch (number) {
    case 1:
    case 7: return Key::of(ctrl ? KeyCode::other : KeyCode::home);
    case 4:
    case 8: return Key::of(ctrl ? KeyCode::ctrl_end : KeyCode::end);
    case 2: return Key::of(ctrl ? KeyCode::other : KeyCode::ins);
    case 3: return Key::of(KeyCode::del);
    default:  // Page Up, Page Down, function keys
      return Key::of(KeyCode::other);
  }
}

}  // namespace

int KeyDecoder::read(bool short_wait) {
  if (pending_) {
    const int byte = *pending_;
    pending_.reset();
    return byte;
  }
  return read_byte_(short_wait);
}

Key KeyDecoder::next() {
  const int byte = read(false);
  if (byte == end_of_input || byte == nothing_yet) return Key::of(KeyCode::end_of_input);
  if (byte == escape_byte) return after_escape();
  return key_of_byte(static_cast<unsigned char>(byte));
}

Key KeyDecoder::after_escape() {
  const int byte = read(true);
  if (byte == nothing_yet) return Key::of(KeyCode::escape);
  if (byte == end_of_input || byte == escape_byte) {
    pending_ = byte;  // the end, or a second Esc, is read again as the next key
    return Key::of(KeyCode::escape);
  }
  if (byte == '[') return control_sequence();
  if (byte == 'O') return single_shift();
  return Key::of(KeyCode::other);  // Alt with a key
}

// ESC [ parameters final: parameters are digits and ";", the final byte 40h to 7Eh (or "~",
// "^" for rxvt). A sequence cut short by the wait is a key without a meaning.
Key KeyDecoder::control_sequence() {
  std::vector<int> numbers{0};
  bool first = true;
  bool unknown = false;
  for (;;) {
    const int byte = read(true);
    if (byte < 0) return Key::of(KeyCode::other);
    if (first && byte == '[') {  // Linux console F1 to F5: ESC [ [ letter
      read(true);
      return Key::of(KeyCode::other);
    }
    first = false;
    if (byte >= '0' && byte <= '9') {
      numbers.back() = numbers.back() * 10 + (byte - '0');
      if (numbers.back() > 9999) numbers.back() = 9999;
    } else if (byte == ';') {
      numbers.push_back(0);
    } else if (byte >= 0x20 && byte <= 0x3F) {
      unknown = true;  // private parameters or intermediate bytes: a sequence we do not know
    } else {
      if (unknown) return Key::of(KeyCode::other);
      const int modifier = numbers.size() >= 2 ? numbers[1] : 0;
      if (byte == '~') return editing_key(numbers[0], has_ctrl(modifier));
      if (byte == '^') return editing_key(numbers[0], true);
      // ESC [ C, ESC [ 1 ; 5 C, and the older ESC [ 5 C
      const int arrow_modifier = numbers.size() >= 2 ? modifier : numbers[0];
      return arrow_or_home_end(static_cast<char>(byte), has_ctrl(arrow_modifier));
    }
  }
}

// ESC O final, as terminals send in application cursor mode; ESC O modifier final on some older
// ones; rxvt's ESC O c and ESC O d for Ctrl+Right and Ctrl+Left.
Key KeyDecoder::single_shift() {
  int modifier = 0;
  for (;;) {
    const int byte = read(true);
    if (byte < 0) return Key::of(KeyCode::other);
    if (byte >= '0' && byte <= '9') {
      modifier = modifier * 10 + (byte - '0');
      if (modifier > 99) modifier = 99;
      continue;
    }
    if (byte == 'c') return Key::of(KeyCode::ctrl_right);
    if (byte == 'd') return Key::of(KeyCode::ctrl_left);
    return arrow_or_home_end(static_cast<char>(byte), has_ctrl(modifier));
  }
}

std::optional<Key> RedirectedKeys::feed(int byte) {
  const bool after_cr = after_cr_;
  after_cr_ = byte == '\r';
  if (byte == end_of_input) return Key::of(KeyCode::end_of_input);
  if (byte == '\n' && after_cr) return std::nullopt;
  return key_of_byte(static_cast<unsigned char>(byte));
}

}  // namespace platform
