#pragma once

// The program's standard error: the messages that are not the console's, each written whole on
// a row of its own, and the line there that tells the operator how far a long job is, with what
// the drawing of the job's PDF, in a child, needs to go on with it.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "posix/status_line.h"

namespace platform {

// Writes `bytes` unchanged to standard error, for messages that are not the console's: a
// command line that the program does not take. A failing write is ignored.
void write_standard_error(std::string_view bytes);

// Writes `text` and a line end to standard error, each control byte in it (00h-1Fh, 7Fh) shown
// as '?', as the console shows them: a name, an option or a host's reason that reaches the
// terminal this way can never act on it. A failing write is ignored.
void write_standard_error_line(std::string_view text);

// How long a job runs before its progress shows.
inline constexpr std::chrono::milliseconds default_progress_delay{1000};

class ProgressLine {
 public:
  // A line on `fd` that shows once `delay` has passed from now, when `fd` is a terminal.
  ProgressLine(int fd, std::chrono::milliseconds delay) : fd_(fd), line_(fd, delay) {}

  // True when the line is to be rewritten now (posix::StatusLine::due); never once quiet.
  bool due() { return !quiet_ && line_.due(); }
  // No line from now on, neither here nor in the drawing: the operator asked for quiet.
  void keep_quiet() { quiet_ = true; }
  void show(std::string_view text) { line_.show(text); }
  void hide() { line_.hide(); }
  // How many pages the job has made, for the drawing's "page K of N".
  void note_pages(long pages) { pages_ = pages; }
  // The options that have prnbar-render go on with the line while it draws the job's PDF: the
  // delay still to run and the pages to draw. None when the line is no terminal's.
  std::vector<std::string> drawing_options() const;
  // Writes `text` and a line end, the line erased first; on a terminal or not.
  void write_line(std::string_view text);

 private:
  int fd_;
  posix::StatusLine line_;
  long pages_ = 0;
  bool quiet_ = false;
};

// The line on the program's standard error. It shows after default_progress_delay, or after as
// many milliseconds as PRNBAR_PROGRESS_DELAY gives (0: at once).
ProgressLine& host_progress_line();

}  // namespace platform
