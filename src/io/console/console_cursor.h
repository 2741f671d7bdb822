#pragma once

#include <string>
#include <string_view>

// The console's own record of its cursor, shared by the console writes and the echo of the line
// editor. Columns count from 1; the record, not the terminal, decides where a line breaks.
namespace io {

class Session;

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
