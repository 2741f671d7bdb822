#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What every text operation keeps to. A text is a counted string of 8-bit bytes, 0 to 32,767
// long; a NUL is an ordinary byte, and positions count from 1. A bad argument raises error 5; a
// text that cannot be allocated raises error 14.
namespace io {

inline constexpr std::size_t max_text_length = 32767;

// Raises error 5 (illegal function call) unless `ok`.
void require_argument(bool ok);
// A new text holding `text`; raises error 14 (out of string space) when it cannot be allocated.
std::string make_text(std::string_view text);

// The text operations that the program uses.
std::string join(std::string_view first, std::string_view second);
// Changes a to z into A to Z; every other byte stays.
std::string upper_case(std::string_view text);

// The filespec that `typed` gives when it follows the program's name: leading blanks
// skipped, a to z upper-cased, up to the first CR or NUL; trailing blanks kept.
std::string command_tail(std::string_view typed);

}  // namespace io
