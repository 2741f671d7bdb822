#pragma once

#include <string>
#include <string_view>

namespace listing {

// Appends the text of a row so that every byte of it prints: each control byte (00h-1Fh, 7Fh) goes
// as transparent print data, the command for one byte followed by the byte, so that the printer
// shows its glyph and never acts on it. A listed file can thus never send the printer a command.
void append_row_text(std::string& out, std::string_view text);

}  // namespace listing
