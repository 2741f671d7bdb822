#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Operations on texts: counted strings of 8-bit bytes, 0 to 32,767 long. A NUL is an ordinary
// byte. Positions count from 1. Bad arguments raise error 5; a text that cannot be allocated
// raises error 14.
namespace io {

inline constexpr std::size_t max_text_length = 32767;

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
std::string join(std::string_view first, std::string_view second);

std::string trim_left(std::string_view text);
std::string trim_right(std::string_view text);
std::string trim(std::string_view text);
// Changes a to z into A to Z; every other byte stays.
std::string upper_case(std::string_view text);

}  // namespace io
