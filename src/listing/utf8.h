#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as today's sources are written: which lines are UTF-8, and their characters.
namespace listing {

// True when `text` holds at least one byte from 80h and is well-formed UTF-8: shortest forms
// only, no surrogates, nothing above U+10FFFF. Any other text is taken as PC-8 bytes as it stands.
bool is_utf8_text(std::string_view text);

// The character that starts at byte `at` of well-formed UTF-8 `text`; moves `at` past it.
char32_t next_character(std::string_view text, std::size_t& at);

// How many bytes at the end of `text` (0 to 3) begin a well-formed character that they stop
// short of: the bytes that a cut through the middle of a character left behind.
std::size_t unfinished_character_length(std::string_view text);

// The byte order mark that some editors put at the start of a UTF-8 file.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace listing
