#pragma once

#include <string_view>

#include "platform/terminal/keys.h"

// The operator's terminal: standard output, the keyboard on standard input, and what the host
// knows about both. The real one talks to file descriptors 0 and 1; tests put their own in.
namespace platform {

inline constexpr int default_terminal_width = 80;

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Writes `bytes` unchanged to standard output. A failing write is ignored: the console does
  // not fail.
  virtual void write(std::string_view bytes) = 0;
  virtual bool input_is_terminal() = 0;
  virtual bool output_is_terminal() = 0;
  // Columns of the terminal on standard output; 80 when that is not a terminal or says nothing.
  virtual int width() = 0;
  // From now on the console is standard error, since standard output carries the printer's
  // stream: writes, output_is_terminal() and width() are those of standard error.
  virtual void move_to_standard_error() = 0;

  // Puts the keyboard into raw mode (keys one by one, no echo, Ctrl+C as a key) until the
  // matching end_keyboard. Nothing happens when standard input is not a terminal. Use
  // KeyboardSession rather than calling these in pairs by hand.
  virtual void begin_keyboard() = 0;
  virtual void end_keyboard() = 0;
  // The next key from the keyboard, or decoded from the redirected input.
  virtual Key read_key() = 0;
  // Drops the keys typed ahead and not read yet (nothing for a redirected input).
  virtual void discard_typeahead() = 0;
  // Waits a short moment, for example before awaiting a key so that keys already in flight
  // arrive and can be discarded.
  virtual void short_pause() = 0;
};

// The terminal on file descriptors 0 and 1 of this process.
Terminal& host_terminal();

// Raw keyboard for the lifetime of the object, restored on every way out of its scope.
class KeyboardSession {
 public:
  explicit KeyboardSession(Terminal& terminal) : terminal_(&terminal) {
    terminal_->begin_keyboard();
  }
  ~KeyboardSession() { end(); }
  KeyboardSession(const KeyboardSession&) = delete;
  KeyboardSession& operator=(const KeyboardSession&) = delete;

  // Ends raw mode early; the destructor then does nothing.
  void end() {
    if (terminal_) terminal_->end_keyboard();
    terminal_ = nullptr;
  }

 private:
  Terminal* terminal_;
};

}  // namespace platform
