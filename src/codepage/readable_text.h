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

}  // namespace codepage
