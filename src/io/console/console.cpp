#include "io/console/console.h"

#include <algorithm>

#include "codepage/ascii.h"
#include "io/console/console_cursor.h"
#include "io/session.h"
#include "platform/terminal/terminal.h"

namespace io {
namespace {

constexpr std::string_view line_end = "\r\n";

ConsoleScreen& record() { return session().screen; }

platform::Terminal& terminal_in_use() { return session().terminal(); }

ConsoleScreen& screen() {
  ConsoleScreen& current = record();
  if (!current.asked) {
    platform::Terminal& in_use = terminal_in_use();
    current.is_terminal = in_use.output_is_terminal();
    current.width = std::max(in_use.width(), 1);
    current.asked = true;
  }
  return current;
}

void write_line_end() {
  terminal_in_use().write(line_end);
  record().column = 1;
}

}  // namespace

int console_column() { return record().column; }

void set_console_column(int new_column) { record().column = std::max(new_column, 1); }

int console_width() { return screen().width; }

std::string console_text(std::string_view text) {
  std::string shown(text);
  std::replace_if(shown.begin(), shown.end(), codepage::is_control_byte, '?');
  return shown;
}

void console_write_at_cursor(std::string_view text) {
  std::string shown;
  if (std::any_of(text.begin(), text.end(), codepage::is_control_byte)) {
    shown = console_text(text);
    text = shown;
  }
  platform::Terminal& terminal = terminal_in_use();
  ConsoleScreen& current = screen();
  if (!current.is_terminal) {
    terminal.write(text);
    current.column += static_cast<int>(text.size());
    return;
  }
  // The screen breaks the text at the right edge itself, so that the terminal's cursor and the
  // record agree whatever the terminal does when a line fills up.
  const int width = current.width;
  current.column = std::min(current.column, width);
  while (!text.empty()) {
    const std::size_t room = static_cast<std::size_t>(width - current.column + 1);
    const std::string_view piece = text.substr(0, room);
    terminal.write(piece);
    current.column += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
    if (current.column > width) write_line_end();
  }
}

void console_write(std::string_view text) {
  const ConsoleScreen& current = screen();
  const int room = current.width - current.column + 1;
  if (current.column > 1 && (room < 0 || text.size() > static_cast<std::size_t>(room))) write_line_end();
  console_write_at_cursor(text);
}

void console_write_line(std::string_view text) {
  console_write(text);
  write_line_end();
}

void beep() { terminal_in_use().write("\x07"); }

bool console_is_interactive() {
  platform::Terminal& terminal = terminal_in_use();
  return terminal.input_is_terminal() && screen().is_terminal;
}

void key_wait() {
  if (!console_is_interactive()) return;
  platform::Terminal& terminal = terminal_in_use();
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
