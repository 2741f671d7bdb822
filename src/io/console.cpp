#include "io/console.h"

#include <algorithm>

#include "io/console_cursor.h"
#include "platform/terminal.h"

namespace io {
namespace {

constexpr std::string_view line_end = "\r\n";

int column = 1;

void write_line_end() {
  platform::terminal().write(line_end);
  column = 1;
}

}  // namespace

int console_column() { return column; }

void set_console_column(int new_column) { column = std::max(new_column, 1); }

int console_width() { return std::max(platform::terminal().width(), 1); }

void console_write_at_cursor(std::string_view text) {
  platform::Terminal& terminal = platform::terminal();
  if (!terminal.output_is_terminal()) {
    terminal.write(text);
    column += static_cast<int>(text.size());
    return;
  }
  // The screen breaks the text at the right edge itself, so that the terminal's cursor and the
  // record agree whatever the terminal does when a line fills up.
  const int width = console_width();
  column = std::min(column, width);
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(width - column + 1);
    const std::string_view piece = text.substr(0, room);
    terminal.write(piece);
    column += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
    if (column > width) write_line_end();
  }
}

void console_write(std::string_view text) {
  const int room = console_width() - column + 1;
  if (column > 1 && (room < 0 || text.size() > static_cast<std::size_t>(room))) write_line_end();
  console_write_at_cursor(text);
}

void console_write_line(std::string_view text) {
  console_write(text);
  write_line_end();
}

void beep() { platform::terminal().write("\x07"); }

bool console_is_interactive() {
  platform::Terminal& terminal = platform::terminal();
  return terminal.input_is_terminal() && terminal.output_is_terminal();
}

void key_wait() {
  if (!console_is_interactive()) return;
  platform::Terminal& terminal = platform::terminal();
  // Raw mode from the start, so that a key pressed during the pause is not echoed.
  platform::KeyboardSession keyboard(terminal);
  console_write_line();
  console_write("Hit any key to return to system");
  terminal.short_pause();
  terminal.discard_typeahead();
  terminal.read_key();
  console_write_line();
}

}  // namespace io
