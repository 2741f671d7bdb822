#include "listing/text/utf8_windows.h"

#include <atomic>

#include "listing/text/utf8_windows_avx2.h"
#include "listing/text/utf8_windows_avx512.h"

namespace listing {
namespace {

bool convert_nothing(const unsigned char*&, const unsigned char*, char*&) { return true; }

bool find_fastest(const unsigned char*& at, const unsigned char* end, char*& out);

// The windows that convert_utf8_windows calls: until its first call, the one that asks the
// processor which it runs. A call costs a load and a jump.
std::atomic<Utf8Windows> fastest{find_fastest};

Utf8Windows choose_fastest() {
  const std::vector<Utf8WindowsWay> ways = utf8_windows_ways();
  const Utf8Windows found = ways.empty() ? convert_nothing : ways.front().convert;
  fastest.store(found, std::memory_order_relaxed);
  return found;
}

bool find_fastest(const unsigned char*& at, const unsigned char* end, char*& out) {
  return choose_fastest()(at, end, out);
}

}  // namespace

std::vector<Utf8WindowsWay> utf8_windows_ways() {
  std::vector<Utf8WindowsWay> ways;
#if defined(LISTING_UTF8_WINDOWS_X86)
  if (processor_runs_avx512_windows()) ways.push_back({"AVX-512", convert_utf8_windows_avx512});
  if (processor_runs_avx2_windows()) ways.push_back({"AVX2", convert_utf8_windows_avx2});
#endif
  return ways;
}

bool convert_utf8_windows(const unsigned char*& at, const unsigned char* end, char*& out) {
  return fastest.load(std::memory_order_relaxed)(at, end, out);
}

Utf8Windows fastest_utf8_windows() {
  const Utf8Windows found = fastest.load(std::memory_order_relaxed);
  return found != find_fastest ? found : choose_fastest();
}

}  // namespace listing
