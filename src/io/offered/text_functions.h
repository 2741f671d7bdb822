// Offered to callers of the DOS-call interface; the program itself does not call them.
// Kept, with their tests, as part of that interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/texts/text_operations.h"

// Text operations beside join and upper_case, under the same rules (io/texts/text_operations.h).
namespace io {

// The one-character text of code `n` (0 to 255).
std::string character_text(int n);
std::string blanks(int n);
std::string left_part(std::string_view text, int n);
std::string right_part(std::string_view text, int n);
std::string middle_part(std::string_view text, int p, int n);
// Position of the first occurrence of `pattern` that starts at `p` or later; 0 when none.
int find_text(std::string_view text, std::string_view pattern, int p = 1);
// The code of a text's first character (0 to 255).
int character_code(std::string_view text);
// The long that a text holds: its first four bytes, little-endian, in two's complement.
std::int32_t long_of_text(std::string_view text);

std::string trim_left(std::string_view text);
std::string trim_right(std::string_view text);
std::string trim(std::string_view text);

}  // namespace io
