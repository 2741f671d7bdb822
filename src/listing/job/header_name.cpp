/*
 * Turns a name into PC-8 first and only then measures and cuts it, because conversion changes the
 * length: a character of several UTF-8 bytes becomes one byte, an ellipsis three dots.
 */
#include "listing/job/header_name.h"

#include "listing/text/pc8.h"
#include "listing/text/utf8.h"

namespace listing {
namespace {

constexpr std::string_view cut_mark = "...";

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool is_well_formed_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (decode_character(text, at) == not_utf8) return false;
  }
  return true;
}

// The name in PC-8 characters, each control byte as "?".
std::string in_pc8(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  // One malformed sequence anywhere makes the whole name go byte by byte.
  if (!is_well_formed_utf8(name)) {
    for (const char c : name) shown += is_control(static_cast<unsigned char>(c)) ? '?' : c;
    return shown;
  }
  for (std::size_t at = 0; at < name.size();) {
    const char32_t c = decode_character(name, at);
    if (c == horizontal_ellipsis) {
      shown += cut_mark;
      continue;
    }
    // The size test guards the table index; 0 marks a character without a PC-8 byte.
    const unsigned char byte = c < 0x80             ? static_cast<unsigned char>(c)
                               : c < pc8_table_size ? pc8_bytes[c]
                                                    : 0;
    shown += byte == 0 || is_control(byte) ? '?' : static_cast<char>(byte);
  }
  return shown;
}

}  // namespace

std::string header_name_as_given(std::string_view name) {
  std::string shown = in_pc8(name);
  if (shown.size() <= header_name_room) return shown;
  const std::size_t keep = header_name_room - cut_mark.size();
  std::size_t from = shown.size() - keep;
  // The cut goes to the next "/" that still leaves the last part whole.
  const std::size_t last_part = shown.rfind('/');
  // Searching rightward from the cut can only shorten the result. With 160 characters, `from` is
  // 14; a "/" at 20 moves it there, giving 3 + 140 = 143.
  const std::size_t separator = shown.find('/', from);
  if (last_part != std::string::npos && separator != std::string::npos && separator <= last_part)
    from = separator;
  return std::string(cut_mark) + shown.substr(from);
}

}  // namespace listing
