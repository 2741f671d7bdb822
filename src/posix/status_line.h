#pragma once

// One line of a terminal that tells how far a long task is. It appears only once the task has
// run for a while, is rewritten in place (a carriage return, the text, erase to the line's end)
// a few times a second at most, and is erased when the task ends, so that it leaves nothing
// behind. On a file or pipe it writes nothing: a log keeps only what a task says at its end.
#include <chrono>
#include <string>
#include <string_view>

namespace posix {

class StatusLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A line on `fd` (a terminal or not) that may appear once `delay` has passed from now.
  StatusLine(int fd, std::chrono::milliseconds delay);
  // Erases the line if it is shown.
  ~StatusLine();
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  bool on_terminal() const { return terminal_; }
  // True when the line is to be written now: `fd` is a terminal, the delay has passed and the
  // line was not rewritten in the last tenth of a second. Cheap enough to ask at every step.
  bool due();
  // How much of the delay is still to run; zero once it has passed.
  std::chrono::milliseconds delay_left() const;
  // Writes `text` as the line, cut to the terminal's width so that it never wraps.
  void show(std::string_view text);
  // Erases the line, when it is shown: the cursor is back at the start of its row.
  void hide();

 private:
  int fd_;
  bool terminal_;
  Clock::time_point shows_from_;
  Clock::time_point shown_at_{};
  bool shown_ = false;
};

}  // namespace posix
