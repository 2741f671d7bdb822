#pragma once

#include <string>
#include <string_view>

// The operator's console: the screen, or standard output when that is redirected, as the
// terminal of the session each function is handed shows it.
namespace io {

class Session;

// Writes `text` at the cursor, first moving to a new line when it would not fit on the rest of
// the current one.
void console_write(Session& session, std::string_view text);
// The same, followed by a line end; an empty text gives an empty line.
void console_write_line(Session& session, std::string_view text = {});

// Sounds one short tone (the byte 07h on standard output).
void beep(Session& session);

// True when standard input and standard output are both the console (neither redirected).
bool console_is_interactive(Session& session);

// When neither side is redirected: a line end, "Hit any key to return to system", a short
// pause, the keyboard emptied, one key awaited without echo, and a line end. Otherwise nothing.
void key_wait(Session& session);

// The console's own record of its cursor, shared by the console writes and the echo of the line
// editor. Columns count from 1; the record, not the terminal, decides where a line breaks.

// The column the next byte written to the console goes to.
int console_column(Session& session);
// Sets the record after output that went around the console writes (the echo of an input line).
void set_console_column(Session& session, int column);
// W: the column count of the screen (80 for redirected output), asked once of each terminal.
int console_width(Session& session);

// Writes `text` at the cursor, with no line end before it: on the screen a text that reaches
// the right edge goes on at column 1 of the next line; redirected output gets the bytes as they
// are.
void console_write_at_cursor(Session& session, std::string_view text);

// `text` as the console shows it: each control byte (00h to 1Fh, 7Fh) as '?', so that no text
// the program was given (an ESC in a typed directory) can move the cursor or recolour the screen.
std::string console_text(std::string_view text);

}  // namespace io
