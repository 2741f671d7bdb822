#include "listing/text/pc8.h"

#include <algorithm>
#include <array>

#include "codepage/cp437.h"

namespace listing {
namespace {

// The byte of every character from 80h to FFFFh that prints as one byte: the byte that shows it
// in code page 437, or the ASCII look-alike of a typographic quote or dash; 0 for the rest. One
// lookup per character, with no search.
constexpr auto beyond_ascii = [] {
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
static_assert(std::all_of(beyond_ascii.begin() + pc8_characters_end, beyond_ascii.end(),
                          [](unsigned char byte) { return byte == 0; }));

}  // namespace

const std::array<unsigned char, pc8_table_size> pc8_bytes = beyond_ascii;

}  // namespace listing
