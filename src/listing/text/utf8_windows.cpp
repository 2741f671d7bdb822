#include "listing/text/utf8_windows.h"

#include "listing/text/utf8_windows_avx2.h"
#include "listing/text/utf8_windows_avx512.h"

namespace listing {
namespace {

bool convert_nothing(const unsigned char*&, const unsigned char*, char*&) { return true; }

}  // namespace

std::vector<Utf8WindowsWay> utf8_windows_ways() {
  std::vector<Utf8WindowsWay> ways;
#if defined(LISTING_UTF8_WINDOWS_X86)
  if (processor_runs_avx512_windows()) ways.push_back({"AVX-512", convert_utf8_windows_avx512});
  if (processor_runs_avx2_windows()) ways.push_back({"AVX2", convert_utf8_windows_avx2});
#endif
  return ways;
}

// The processor is asked once, at the first window.
bool convert_utf8_windows(const unsigned char*& at, const unsigned char* end, char*& out) {
  static const Utf8Windows fastest = [] {
    const std::vector<Utf8WindowsWay> ways = utf8_windows_ways();
    return ways.empty() ? convert_nothing : ways.front().convert;
  }();
  return fastest(at, end, out);
}

}  // namespace listing
