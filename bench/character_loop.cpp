// The program as it runs on a processor without the vector instructions of its UTF-8 windows:
// linked in place of the windows, this conversion takes nothing, so every UTF-8 line converts a
// character at a time. The UTF-8 benchmark measures the windows against this loop.
#include "listing/text/utf8_windows.h"

namespace listing {

bool convert_utf8_windows(const unsigned char*&, const unsigned char*, char*&) { return true; }

Utf8Windows fastest_utf8_windows() { return convert_utf8_windows; }

}  // namespace listing
