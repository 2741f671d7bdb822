#pragma once

#include <cstddef>
#include <vector>

// UTF-8 text converted many bytes at a time: the common run of a UTF-8 line, printable ASCII mixed
// with characters from 80h that have a byte of their own, without a branch per character.
namespace listing {

// How many bytes a window reads in place: its 16, and the two after them that finish a character it
// starts. The last bytes of a text, fewer than these, are read from a copy.
inline constexpr std::size_t utf8_window_reach = 18;

// Converts windows from `at` towards `end`, the end of the text (a character cut there is not
// well-formed): printable ASCII and well-formed two- and three-byte characters, each as its PC-8
// byte, or as "?" when it has none. Writes their bytes at `out`, which has room for 8 bytes for
// each byte from `at` to `end` (at least utf8_window_reach of them), and may write anything in that
// room past them. Moves `at` and `out` past what it converted: to `end`, or to the start of the
// first character it leaves to the caller (a tab, a control byte, a four-byte form, the ellipsis, a
// glyph whose byte is a control byte). False when what it converted is not well-formed UTF-8. Where
// the processor lacks the vector instructions it needs, it converts nothing.
using Utf8Windows = bool (*)(const unsigned char*& at, const unsigned char* end, char*& out);

// The fastest windows this processor runs.
bool convert_utf8_windows(const unsigned char*& at, const unsigned char* end, char*& out);
// The windows that convert_utf8_windows goes on to, chosen once: a caller that keeps them calls
// them without going through the choice at every line.
Utf8Windows fastest_utf8_windows();

struct Utf8WindowsWay {
  const char* name;
  Utf8Windows convert;
};
// Every way of converting windows that this processor runs, the one convert_utf8_windows takes
// first: each must write what the others write.
std::vector<Utf8WindowsWay> utf8_windows_ways();

}  // namespace listing
