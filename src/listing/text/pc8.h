#pragma once

#include <array>
#include <cstddef>

// The printer's PC-8 symbol set, seen from Unicode: what a character of a UTF-8 source prints as.
namespace listing {

// Characters from 80h below this bound can have a byte of their own; all beyond print as "?".
inline constexpr std::size_t pc8_table_size = 0x10000;
// No character from here on has a byte of its own: CJK and the rest of U+3000 and above print as
// "?". Their UTF-8 forms are the ones whose lead byte is E3h or more.
inline constexpr char32_t pc8_characters_end = 0x3000;
inline constexpr char32_t horizontal_ellipsis = 0x2026;

// The PC-8 byte of each character from 80h below pc8_table_size, 0 where it has none: its own
// glyph's byte (the 128 characters of 80h-FFh, the glyphs shown for the control bytes 01h-1Fh
// and 7Fh), or the ASCII look-alike of a typographic quote or dash. Entries below 80h are 0.
// A character without a byte prints as "..." (the ellipsis) or "?".
extern const std::array<unsigned char, pc8_table_size> pc8_bytes;

}  // namespace listing
