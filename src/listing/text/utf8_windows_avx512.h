#pragma once

#include "listing/text/utf8_windows_avx2.h"

// Windows of 64 bytes for the commonest UTF-8 of sources besides ASCII: the accented letters of
// Latin-1 (U+0080-U+00FF) and box drawing, blocks and shapes (U+2500-U+25FF), each looked up in a
// table held in vector registers. They hand any other character to the windows of 16 bytes.
#if defined(LISTING_UTF8_WINDOWS_X86)

namespace listing {

bool processor_runs_avx512_windows();
// As convert_utf8_windows; only where processor_runs_avx512_windows().
bool convert_utf8_windows_avx512(const unsigned char*& at, const unsigned char* end, char*& out);

}  // namespace listing

#endif
