#pragma once

// Symbol set 10U, PC-8: the Unicode code point of the character each byte prints as.
namespace render {

// The glyph for `byte`, or 0 for the byte that prints as a blank cell (00h).
char32_t pc8_code_point(unsigned char byte);

}  // namespace render
