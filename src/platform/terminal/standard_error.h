#pragma once

#include <string_view>

namespace platform {

// Writes `bytes` unchanged to standard error, for messages that are not the console's: a
// command line that the program does not take. A failing write is ignored.
void write_standard_error(std::string_view bytes);

// Writes `text` and a line end to standard error, each control byte in it (00h-1Fh, 7Fh) shown
// as '?', as the console shows them: a name, an option or a host's reason that reaches the
// terminal this way can never act on it. A failing write is ignored.
void write_standard_error_line(std::string_view text);

}  // namespace platform
