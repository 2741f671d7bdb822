#pragma once

#include "platform/terminal/terminal.h"

namespace io {

// What the console knows of its screen: the cursor column, and whether standard output is a
// screen and how wide, asked of the terminal once, at the first write.
struct ConsoleScreen {
  int column = 1;
  bool asked = false;  // the two below are known
  bool is_terminal = false;
  int width = platform::default_terminal_width;
};

}  // namespace io
