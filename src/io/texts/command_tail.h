#pragma once

#include <string>
#include <string_view>

namespace io {

// The filespec that `typed` gives when it follows the program's name: leading blanks
// skipped, a to z upper-cased, up to the first CR or NUL; trailing blanks kept.
std::string command_tail(std::string_view typed);

}  // namespace io
