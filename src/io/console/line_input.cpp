#include "io/console/line_input.h"

#include <cstddef>
#include <string>

#include "io/console/console.h"
#include "io/console/line_editor.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "platform/terminal/terminal.h"

namespace io {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::string_view erase_below = "\x1b[J";

void append_sequence(std::string& out, std::size_t count, char command) {
  out += "\x1b[";
  out += std::to_string(count);
  out += command;
}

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

}  // namespace

std::string prompted_line_input(Session& session, std::string_view prompt) {
  platform::Terminal& terminal = session.terminal();
  // Raw mode before the prompt shows, so that nothing typed after it is echoed by the terminal.
  platform::KeyboardSession keyboard(terminal);
  console_write_at_cursor(session, prompt);
  LineEcho echo(session);
  LineEditor editor;
  bool any_key = false;
  for (;;) {
    const platform::Key key = terminal.read_key();
    if (key.code == platform::KeyCode::end_of_input) {
      // A last line without its line end still counts; an input that is over gives nothing.
      if (!any_key) raise_error(err::input_past_end);
      echo.finish(editor.line());
      return editor.line();
    }
    any_key = true;
    switch (editor.press(key)) {
      case LineEditor::Outcome::edited: echo.show(editor.line(), editor.cursor()); break;
      case LineEditor::Outcome::refused: beep(session); break;
      case LineEditor::Outcome::finished: echo.finish(editor.line()); return editor.line();
      case LineEditor::Outcome::interrupted:
        terminal.discard_typeahead();
        echo.leave_at_cursor();
        console_write_at_cursor(session, "*Break*");
        keyboard.end();
        key_wait(session);
        throw EndOfRun{break_status};
    }
  }
}

}  // namespace io
