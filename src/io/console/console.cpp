#include "io/console/console.h"

#include <algorithm>
#include <string>

#include "codepage/cp437.h"
#include "io/session.h"
#include "platform/terminal/terminal.h"

namespace io {
namespace {

constexpr std::string_view line_end = "\r\n";

// While `asked` stays set the first answers are kept, so a window resized later still counts with
// its old width. The width is at least 1 because LineEcho divides by it.
ConsoleScreen& screen(Session& session) {
  ConsoleScreen& current = session.screen;
  if (!current.asked) {
    platform::Terminal& in_use = session.terminal();
    current.is_terminal = in_use.output_is_terminal();
    current.width = std::max(in_use.width(), 1);
    current.asked = true;
  }
  return current;
}

// The terminal, with the job's progress line erased first: the console's text has its rows to
// itself.
platform::Terminal& terminal_to_write(Session& session) {
  session.progress.hide();
  return session.terminal();
}

void write_line_end(Session& session) {
  terminal_to_write(session).write(line_end);
  session.screen.column = 1;
}

}  // namespace

int console_column(Session& session) { return session.screen.column; }

void set_console_column(Session& session, int new_column) {
  session.screen.column = std::max(new_column, 1);
}

int console_width(Session& session) { return screen(session).width; }

std::string console_text(std::string_view text) {
  std::string shown(text);
  std::replace_if(shown.begin(), shown.end(), codepage::is_control_byte, '?');
  return shown;
}

void console_write_at_cursor(Session& session, std::string_view text) {
  std::string shown;
  if (std::any_of(text.begin(), text.end(), codepage::is_control_byte)) {
    shown = console_text(text);
    text = shown;
  }
  platform::Terminal& terminal = terminal_to_write(session);
  ConsoleScreen& current = screen(session);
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
    if (current.column > width) write_line_end(session);
  }
}

void console_write(Session& session, std::string_view text) {
  const ConsoleScreen& current = screen(session);
  // Redirected output lets the column run past the width: at column 100 of 80 the room is -19,
  // which must be tested before the cast to an unsigned type.
  const int room = current.width - current.column + 1;
  const bool fits = room >= 0 && text.size() <= static_cast<std::size_t>(room);
  // At column 1 a text too long for the row stays where it is, since a line end would only add an
  // empty line.
  if (current.column > 1 && !fits) write_line_end(session);
  console_write_at_cursor(session, text);
}

void console_write_line(Session& session, std::string_view text) {
  // A line that goes on the current row as it stands, short of the screen's edge (redirected
  // output has none), is written with its line end in one write: a write less for most lines.
  const ConsoleScreen& current = screen(session);
  const std::size_t room = current.column <= current.width
                               ? static_cast<std::size_t>(current.width - current.column + 1)
                               : 0;
  const bool on_this_row =
      current.is_terminal ? text.size() < room : current.column == 1 || text.size() <= room;
  if (on_this_row && std::none_of(text.begin(), text.end(), codepage::is_control_byte)) {
    std::string line;
    line.reserve(text.size() + line_end.size());
    line.append(text).append(line_end);
    terminal_to_write(session).write(line);
    session.screen.column = 1;
    return;
  }
  console_write(session, text);
  write_line_end(session);
}

void beep(Session& session) { terminal_to_write(session).write("\x07"); }

bool console_is_interactive(Session& session) {
  return session.terminal().input_is_terminal() && screen(session).is_terminal;
}

void key_wait(Session& session) {
  if (!console_is_interactive(session)) return;
  platform::Terminal& terminal = session.terminal();
  // Raw mode from the start, so that a key pressed during the pause is not echoed.
  platform::KeyboardSession keyboard(terminal);
  console_write_line(session);
  console_write(session, "Hit any key to return to system");
  terminal.short_pause();
  // Drops keys typed before or during the pause, so that they do not answer the prompt.
  terminal.discard_typeahead();
  terminal.read_key();
  console_write_line(session);
}

}  // namespace io
