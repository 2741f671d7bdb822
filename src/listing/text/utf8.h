#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as today's sources are written: its characters, decoded and checked in one step.
namespace listing {

// What decode_character gives where no well-formed sequence starts.
inline constexpr char32_t not_utf8 = 0xFFFFFFFF;

// The character of the well-formed sequence that starts at byte `at` of `text`, and `at` moved
// past it; not_utf8, with `at` unchanged, where none starts there. Well-formed means shortest
// forms only, no surrogates, nothing above U+10FFFF.
char32_t decode_character(std::string_view text, std::size_t& at);

// How many bytes at the end of `text` (0 to 3) begin a well-formed character that they stop
// short of: the bytes that a cut through the middle of a character left behind.
std::size_t unfinished_character_length(std::string_view text);

// The byte order mark that some editors put at the start of a UTF-8 file.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace listing
