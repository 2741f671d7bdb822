#pragma once

#include <string>

namespace io {

// The text typed after the program's name: the arguments joined with one blank, leading blanks
// skipped, a to z upper-cased, up to the first CR or NUL; trailing blanks kept.
std::string command_tail();

}  // namespace io
