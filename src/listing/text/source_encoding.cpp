/*
 * Matches encoding names to a SourceEncoding and rewrites source text as UTF-8, copying ASCII
 * unchanged and handling bytes from 80h by the chosen encoding.
 */
#include "listing/text/source_encoding.h"

#include <array>

#include "codepage/cp437.h"
#include "codepage/readable_text.h"
#include "listing/text/utf8.h"

namespace listing {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

// The characters of CP1252's bytes 80h-9Fh; the five bytes it leaves unused print as U+FFFD.
constexpr std::array<char32_t, 32> cp1252_high = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80h
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88h
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90h
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98h
};

}  // namespace

std::optional<SourceEncoding> source_encoding_named(std::string_view name) {
  // Names are folded to upper case, so the literals below must be upper case; "detect" has no name
  // here and gives nullopt.
  const std::string upper = codepage::ascii_upper_case(name);
  if (upper == "UTF-8" || upper == "UTF8") return SourceEncoding::utf8;
  if (upper == "LATIN1" || upper == "LATIN-1" || upper == "ISO-8859-1")
    return SourceEncoding::latin1;
  if (upper == "CP1252" || upper == "WINDOWS-1252") return SourceEncoding::cp1252;
  if (upper == "CP437" || upper == "PC8" || upper == "IBM437") return SourceEncoding::cp437;
  return std::nullopt;
}

void recode_as_utf8(std::string_view text, SourceEncoding encoding, std::string& out) {
  // Cleared before `text` is read, so `text` must not view `out`.
  out.clear();
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
    } else if (encoding == SourceEncoding::utf8) {
      const std::size_t start = at;
      const char32_t c = decode_character(text, at);
      if (c == not_utf8) {
        codepage::append_utf8(out, replacement_character);
        // A failed decode leaves `at` unchanged, so this step keeps the loop moving: E2h 82h 41h
        // gives U+FFFD twice, then "A".
        ++at;
      } else {
        out.append(text.substr(start, at - start));
      }
    } else {
      // In CP1252, 93h takes entry 13h, U+201C; from A0h the byte is itself the character number,
      // so E9h is U+00E9.
      codepage::append_utf8(
          out, encoding == SourceEncoding::cp1252 && byte < 0xA0 ? cp1252_high[byte - 0x80] : byte);
      ++at;
    }
  }
}

}  // namespace listing
