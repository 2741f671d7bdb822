#pragma once

#include <string_view>

namespace platform {

// Writes `bytes` unchanged to standard error, for messages that are not the console's: a
// command line that the program does not take. A failing write is ignored.
void write_standard_error(std::string_view bytes);

}  // namespace platform
