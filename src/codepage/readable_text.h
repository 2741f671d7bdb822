#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Names and other bytes from the host made into text that a document or a print queue takes as
// it is: UTF-8 throughout, every byte shown as the listing's page header shows it.
namespace codepage {

// `bytes` as valid UTF-8: each well-formed UTF-8 character is kept; each byte that starts none
// (a Latin-1 or code page 437 name, a cut sequence, a surrogate, a code beyond Unicode) is its
// PC-8 character, as the printer prints it, and so is each control byte, which shows its glyph.
std::string readable_text(std::string_view bytes);

// The number of characters in the valid UTF-8 `text`.
std::size_t character_count(std::string_view text);

// The longest start of the valid UTF-8 `text` that holds at most `characters` characters.
std::string_view first_characters(std::string_view text, std::size_t characters);

// Appends the UTF-8 bytes of `code`, a character of the Basic Multilingual Plane (every PC-8
// glyph is one), to `out` (a string or a vector of char); returns how many.
template <typename Bytes>
int append_utf8(Bytes& out, char32_t code) {
  const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (code < 0x80) {
    put(code);
    return 1;
  }
  if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
    return 2;
  }
  put(0xE0 | (code >> 12));
  put(0x80 | ((code >> 6) & 0x3F));
  put(0x80 | (code & 0x3F));
  return 3;
}

}  // namespace codepage
