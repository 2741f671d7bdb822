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

}  // namespace io
