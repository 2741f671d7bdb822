#pragma once

#include <string_view>

// The printer's PC-8 symbol set, seen from Unicode: what a character of a UTF-8 source prints as.
namespace listing {

// The PC-8 text of character `c`: its own byte where PC-8 has a glyph for it (ASCII, the 128
// characters of 80h-FFh, the glyphs shown for the control bytes 01h-1Fh and 7Fh), an ASCII
// look-alike for typographic quotes, dashes and the ellipsis, and "?" for anything else.
std::string_view pc8_text(char32_t c);

}  // namespace listing
