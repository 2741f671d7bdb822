// The program as it runs on an x86-64 processor without AVX-512: linked in place of the choice of
// windows, this takes the AVX2 windows of 16 bytes wherever the processor has AVX2, and none
// elsewhere. The UTF-8 benchmark measures them beside the fastest windows and the loop.
#include "listing/text/utf8_windows.h"
#include "listing/text/utf8_windows_avx2.h"

namespace listing {
namespace {

#if defined(LISTING_UTF8_WINDOWS_X86)
// Asked as the program starts, so that the windows are chosen as cheaply as the program chooses.
const bool available = processor_runs_avx2_windows();
#endif

}  // namespace

bool convert_utf8_windows(const unsigned char*& at, const unsigned char* end, char*& out) {
#if defined(LISTING_UTF8_WINDOWS_X86)
  if (available) return convert_utf8_windows_avx2(at, end, out);
#else
  (void)at, (void)end, (void)out;
#endif
  return true;
}

Utf8Windows fastest_utf8_windows() {
#if defined(LISTING_UTF8_WINDOWS_X86)
  if (available) return convert_utf8_windows_avx2;
#endif
  return convert_utf8_windows;
}

}  // namespace listing
