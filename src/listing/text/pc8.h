#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "codepage/cp437.h"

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
// A character without a byte prints as "..." (the ellipsis) or "?". One lookup per character,
// with no search; known to the compiler, so that tables made from it are made as the program is
// built, not at each start.
inline constexpr auto pc8_bytes = [] {
  static_assert(codepage::cp437_glyphs_end <= pc8_table_size);
  std::array<unsigned char, pc8_table_size> table{};
  for (char32_t c = 0x80; c < codepage::cp437_glyphs_end; ++c) table[c] = codepage::cp437_byte(c);
  for (const char16_t quote : {0x2018, 0x2019, 0x201A, 0x201B, 0x2032})
    table[quote] = '\'';  // and prime
  for (const char16_t quote : {0x201C, 0x201D, 0x201E, 0x201F, 0x2033})
    table[quote] = '"';  // and double prime
  for (const char16_t dash : {0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212})
    table[dash] = '-';
  return table;
}();
static_assert(std::all_of(pc8_bytes.begin() + pc8_characters_end, pc8_bytes.end(),
                          [](unsigned char byte) { return byte == 0; }));

}  // namespace listing
