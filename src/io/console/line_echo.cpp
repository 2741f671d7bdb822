#include "io/console/line_echo.h"

#include "io/console/console.h"
#include "io/session.h"

namespace io {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::string_view erase_below = "\x1b[J";

void append_sequence(std::string& out, std::size_t count, char command) {
  out += "\x1b[";
  out += std::to_string(count);
  out += command;
}

}  // namespace

LineEcho::LineEcho(Session& session)
    : session_(session),
      terminal_(session.terminal()),
      on_screen_(terminal_.output_is_terminal()),
      width_(static_cast<std::size_t>(console_width(session))),
      start_(static_cast<std::size_t>(console_column(session) - 1) % width_),
      shown_(start_) {}

// Moves the terminal's cursor from cell `from` to the earlier (or same) cell `to`, with moves
// relative to where it stands, so that a scrolled screen does not matter.
void LineEcho::move_back(std::string& out, std::size_t from, std::size_t to) const {
  out += '\r';
  const std::size_t rows_up = from / width_ - to / width_;
  if (rows_up > 0) append_sequence(out, rows_up, 'A');
  if (to % width_ > 0) append_sequence(out, to % width_, 'C');
}

void LineEcho::show(const std::string& line, std::size_t cursor) {
  if (!on_screen_) return;
  std::string out;
  move_back(out, shown_, start_);
  out += line;
  const std::size_t end = start_ + line.size();
  // A line that ends at the right edge leaves the terminal waiting to wrap; go to the next row
  // so that the cursor stands where the count says.
  if (!line.empty() && end % width_ == 0) out += line_end;
  out += erase_below;
  move_back(out, end, start_ + cursor);
  shown_ = start_ + cursor;
  terminal_.write(out);
}

void LineEcho::finish(const std::string& line) {
  if (on_screen_) {
    show(line, line.size());
    if (line.empty() || shown_ % width_ != 0) terminal_.write(line_end);
  } else {
    terminal_.write(line);
    terminal_.write(line_end);
  }
  set_console_column(session_, 1);
}

void LineEcho::leave_at_cursor() {
  if (on_screen_) set_console_column(session_, static_cast<int>(shown_ % width_) + 1);
}

}  // namespace io
