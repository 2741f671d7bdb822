#pragma once

// The general syntax of a PCL byte stream: text bytes, two-character escape sequences, and
// parameterised ones (ESC, a parameter character, an optional group character, then values each
// ended by a parameter letter, the last one upper case). Knows no command's meaning, so every
// sequence, known or not, is taken whole and no byte can leave it stuck.
#include <cstddef>

namespace render {

// One parameter of an escape sequence: ESC ( s 16.6 H gives introducer '(', group 's',
// value 16.6 and letter 'H'.
struct Command {
  char introducer = 0;  // '!' to '/'
  char group = 0;       // '`' to '~', or 0 when the sequence has none
  double value = 0;     // clamped to +-32767
  bool has_value = false;
  bool relative = false;  // the value carried a sign: a move from where the cursor stands
  char letter = 0;        // the parameter letter, in upper case
  bool operator==(const Command&) const = default;
};

class PclEvents {
 public:
  virtual ~PclEvents() = default;
  virtual void text(unsigned char byte) = 0;    // a byte outside any escape sequence
  virtual void escape(unsigned char byte) = 0;  // ESC and one character: ESC E, ESC 9, ...
  virtual void command(const Command& command) = 0;
  virtual void data(unsigned char byte) = 0;  // a byte a command said follows it
};

class PclParser {
 public:
  void put(unsigned char byte, PclEvents& events);

  // Called from `command`: so many bytes of data follow the sequence, and reach `data` rather
  // than being read as text or commands.
  void expect_data(long count);

  // True between sequences, with no data outstanding.
  bool idle() const { return state_ == State::text && data_left_ == 0; }

 private:
  enum class State { text, escape, group, value };
  void start_value();

  State state_ = State::text;
  Command command_;
  bool digits_ = false;
  bool fraction_ = false;
  double scale_ = 1;
  bool negative_ = false;
  long data_left_ = 0;
  long pending_data_ = 0;
};

}  // namespace render
