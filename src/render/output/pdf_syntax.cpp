/*
 * Writes numbers, object references, strings and dates in PDF syntax. Apart from the form
 * dictionary and the date, which come back as new strings, everything is appended to the caller's
 * buffer, so a content stream or dictionary grows in place from successive calls. Both text string
 * writers choose between an escaped literal and hexadecimal UTF-16; the UTF-8 one decodes its
 * input first. No state is kept between calls.
 */
#include "render/output/pdf_syntax.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace render {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void append_hex16(std::string& out, unsigned value) {
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex_digits[(value >> shift) & 0xF]);
}

// Code points past the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600, whose upper
// bits give D83D and lower ten bits DE00.
void append_utf16(std::string& out, char32_t code) {
  if (code >= 0x10000) {
    const char32_t rest = code - 0x10000;
    append_hex16(out, 0xD800 + (rest >> 10));
    append_hex16(out, 0xDC00 + (rest & 0x3FF));
  } else {
    append_hex16(out, code);
  }
}

// The code points of `utf8`; a malformed byte stands for itself, as Latin-1 would read it.
template <typename Visit>
void for_each_code_point(std::string_view utf8, Visit visit) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // The length test comes first, so a sequence cut off by the end of the input is malformed and
    // the loop below never reads past it.
    bool well_formed = length > 0 && i + length <= utf8.size();
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    for (int k = 1; well_formed && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      well_formed = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!well_formed || code > 0x10FFFF) {
      visit(static_cast<char32_t>(lead));
      // Only the lead byte is consumed, so the bytes after it are decoded afresh: C3 28 gives
      // U+00C3, then an opening bracket.
      ++i;
    } else {
      visit(code);
      i += length;
    }
  }
}

}  // namespace

void append_integer(std::string& out, long long value) {
  // The longest value, the lowest long long, takes 20 characters, so to_chars cannot run out of
  // room.
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void append_reference(std::string& out, int number) {
  append_integer(out, number);
  out += " 0 R";
}

std::string form_dictionary(double width, double length) {
  std::string dictionary = "/Type/XObject/Subtype/Form/BBox[0 0 ";
  append_number(dictionary, width);
  dictionary.push_back(' ');
  append_number(dictionary, length);
  dictionary.push_back(']');
  return dictionary;
}

// Works in whole thousandths, so the sign is decided after rounding: -0.0004 becomes 0, not -0.
// For 0.95 the 950 thousandths split into 0 and the digits 950, trimmed to .95.
void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;
  long long thousandths = std::llround(value * 1000);
  if (thousandths < 0) {
    out.push_back('-');
    thousandths = -thousandths;
  }
  append_integer(out, thousandths / 1000);
  int fraction = static_cast<int>(thousandths % 1000);
  if (fraction == 0) return;
  char digits[4] = {static_cast<char>('0' + fraction / 100),
                    static_cast<char>('0' + fraction / 10 % 10),
                    static_cast<char>('0' + fraction % 10), 0};
  // The fraction is not zero here, so the trimming stops at a digit before the start of the array.
  int length = 3;
  while (digits[length - 1] == '0') --length;
  out.push_back('.');
  out.append(digits, length);
}

// Unescaped runs are copied whole between escapes. `bytes` must not view `out` itself, whose
// storage may move as it grows.
void append_literal(std::string& out, std::string_view bytes) {
  // The bytes escaped: the brackets, the backslash, and the line ends a reader would change.
  static constexpr auto escaped = [] {
    std::array<char, 256> table{};
    table['('] = '(';
    table[')'] = ')';
    table['\\'] = '\\';
    table['\n'] = 'n';
    table['\r'] = 'r';
    return table;
  }();
  out.push_back('(');
  std::size_t from = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char escape = escaped[static_cast<unsigned char>(bytes[i])];
    if (escape == 0) continue;
    out.append(bytes.data() + from, i - from);
    out.push_back('\\');
    out.push_back(escape);
    from = i + 1;
  }
  out.append(bytes.data() + from, bytes.size() - from);
  out.push_back(')');
}

void append_text_string(std::string& out, std::string_view utf8) {
  bool ascii = true;
  // Bytes from 0x80 up fail this test whether char is signed or not.
  for (const char byte : utf8) ascii = ascii && byte >= 0x20 && byte < 0x7F;
  if (ascii) {
    append_literal(out, utf8);
    return;
  }
  out += "<FEFF";
  for_each_code_point(utf8, [&out](char32_t code) { append_utf16(out, code); });
  out.push_back('>');
}

void append_text_string(std::string& out, std::u32string_view text) {
  bool ascii = true;
  for (const char32_t code : text) ascii = ascii && code >= 0x20 && code < 0x7F;
  if (ascii) {
    // Every code is below 0x7F here, so narrowing to bytes loses nothing.
    std::string bytes(text.begin(), text.end());
    append_literal(out, bytes);
    return;
  }
  out += "<FEFF";
  for (const char32_t code : text) append_utf16(out, code);
  out.push_back('>');
}

std::string pdf_date_string(std::string_view iso) {
  // 2026-12-23T14:05:09+01:00
  if (iso.size() != 25) return {};
  // A d stands for a digit and + for either sign; ranges are not checked, so a month of 13 passes.
  constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd+dd:dd";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = iso[i];
    const bool ok = shape[i] == 'd'   ? c >= '0' && c <= '9'
                    : shape[i] == '+' ? c == '+' || c == '-'
                                      : c == shape[i];
    if (!ok) return {};
  }
  std::string date = "D:";
  // The year has four digits, the other fields two; the offsets skip the separators.
  for (const std::size_t at : {0, 5, 8, 11, 14, 17}) date.append(iso.substr(at, at == 0 ? 4 : 2));
  date.push_back(iso[19]);
  date.append(iso.substr(20, 2));
  date.push_back('\'');
  date.append(iso.substr(23, 2));
  date.push_back('\'');
  return date;
}

}  // namespace render
