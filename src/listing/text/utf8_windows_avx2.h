#pragma once

// Windows of 16 bytes that convert every character below U+10000, its PC-8 byte gathered from the
// table with AVX2: the windows of any x86-64 processor from 2013 on.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define LISTING_UTF8_WINDOWS_X86 1

namespace listing {

bool processor_runs_avx2_windows();
// As convert_utf8_windows; only where processor_runs_avx2_windows().
bool convert_utf8_windows_avx2(const unsigned char*& at, const unsigned char* end, char*& out);

}  // namespace listing

#endif
