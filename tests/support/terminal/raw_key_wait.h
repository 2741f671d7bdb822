#pragma once

// The body of a child on a pseudo-terminal that holds the host terminal in raw mode: it opens the
// keyboard, does `once_raw` (say, raises a signal), writes "ready" and waits for one key, so that
// the test can look at the terminal meanwhile and end the child with a key or a signal.

#include <functional>
#include <string>

#include "platform/terminal/terminal.h"

namespace support {

// What the child answers when a key came.
inline const std::string a_key_came = "a key came";

inline std::string wait_for_a_key_in_raw_mode(const std::function<void()>& once_raw = {}) {
  platform::Terminal& terminal = platform::host_terminal();
  platform::KeyboardSession keyboard(terminal);
  if (once_raw) once_raw();
  terminal.write("ready");
  terminal.read_key();
  return a_key_came;
}

}  // namespace support
