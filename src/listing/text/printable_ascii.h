#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace listing {

// True when every byte of `text` is printable ASCII (20h to 7Eh): a row of such bytes goes to the
// printer as it stands, with nothing to convert, expand, cut or send as transparent data. Most
// source lines are such, so the test reads eight bytes at a time.
inline bool is_printable_ascii(std::string_view text) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  const char* at = text.data();
  const char* const end = at + text.size();
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A high bit set, a byte below 20h, or a byte 7Fh: each leaves a high bit.
    const std::uint64_t below_blank = (word - 0x20 * ones) & ~word;
    const std::uint64_t del = word ^ (0x7f * ones);
    const std::uint64_t is_del = (del - ones) & ~del;
    if ((word | below_blank | is_del) & highs) return false;
  }
  for (; at != end; ++at) {
    const auto code = static_cast<unsigned char>(*at);
    if (code < 0x20 || code >= 0x7f) return false;
  }
  return true;
}

}  // namespace listing
