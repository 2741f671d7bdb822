#pragma once

#include <cstddef>

// UTF-8 text converted 16 bytes at a time: the common run of a UTF-8 line, printable ASCII mixed
// with characters from 80h that have a byte of their own, without a branch per character.
namespace listing {

// How many bytes a window reads in place: its 16, and the two after them that finish a character it
// starts. The last bytes of a text, fewer than these, are read from a copy.
inline constexpr std::size_t utf8_window_reach = 18;

// Converts windows of 16 bytes from `at` towards `end`, the end of the text (a character cut there
// is not well-formed), while each window holds only printable ASCII and well-formed two- and
// three-byte characters whose PC-8 byte is printable. Writes their bytes at `out`, and may write
// up to 16 bytes past them. Moves `at` and `out` past what it converted, and stops at the start
// of a character: the first window that holds anything else (a tab, a control byte, a four-byte
// form, a character without a printable byte) is left to the caller, character by character.
// False when a window is not well-formed UTF-8. Where the processor lacks the vector
// instructions it needs, it converts nothing.
bool convert_utf8_windows(const unsigned char*& at, const unsigned char* end, char*& out);

}  // namespace listing
