#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/terminal.h"

namespace io {

class Session;

// The echo of an input line that is being edited. On the screen it redraws the line from where
// the input began after every change, across as many rows as it takes; redirected output gets
// the finished line only, since a file cannot show a cursor moving back.
class LineEcho {
 public:
  // The input begins at the cursor of the session's console.
  explicit LineEcho(Session& session);

  void show(const std::string& line, std::size_t cursor);
  // Shows the whole line and leaves the cursor at column 1 of the next line.
  void finish(const std::string& line);
  // Hands the cursor over to the console writes at the spot where the editing cursor stands.
  void leave_at_cursor();

 private:
  void move_back(std::string& out, std::size_t from, std::size_t to) const;

  Session& session_;
  platform::Terminal& terminal_;
  bool on_screen_;
  std::size_t width_;
  std::size_t start_;  // cells from the start of the prompt's row to the line's first byte
  std::size_t shown_;  // the same count to where the terminal's cursor stands
};

}  // namespace io
