#include "listing/text/line_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codepage/ascii.h"
#include "io/texts/printable_ascii.h"
#include "listing/text/pc8.h"
#include "listing/job/printer_texts.h"
#include "listing/text/tab_stops.h"
#include "listing/text/utf8.h"

namespace listing {
namespace {

// True when the line's bytes all print as they stand: no tab, no form feed, nothing from 80h.
bool unchanged_by_conversion(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char byte) {
    return byte == '\t' || byte == form_feed || static_cast<unsigned char>(byte) >= 0x80;
  });
}

// What each byte is to the conversion: 0 stands as it is, 1 stands and is a control byte, 2
// needs work (a tab, a form feed, and in UTF-8 every byte from 80h).
constexpr std::array<unsigned char, 256> byte_classes(bool utf8) {
  std::array<unsigned char, 256> classes{};
  for (std::size_t b = 0; b < classes.size(); ++b) {
    classes[b] = codepage::is_control_byte(static_cast<unsigned char>(b)) ? 1 : (b >= 0x80 && utf8) ? 2 : 0;
  }
  classes['\t'] = 2;
  classes[static_cast<unsigned char>(form_feed)] = 2;
  return classes;
}
constexpr auto utf8_classes = byte_classes(true);
constexpr auto byte_for_byte_classes = byte_classes(false);

}  // namespace

void LineText::take(std::string_view piece, bool starts_file, bool line_goes_on) {
  column_ = 0;
  held_.clear();
  if (starts_file && piece.starts_with(byte_order_mark)) piece.remove_prefix(byte_order_mark.size());
  take_piece(piece, line_goes_on);
}

void LineText::take_next(std::string_view piece, bool line_goes_on) {
  column_ += text_.size() + cuts_.size();
  if (!held_.empty()) {
    joined_.assign(held_).append(piece);
    held_.clear();
    piece = joined_;
  }
  take_piece(piece, line_goes_on);
}

void LineText::take_piece(std::string_view piece, bool line_goes_on) {
  cuts_.clear();
  if (line_goes_on) {
    const std::size_t unfinished = unfinished_character_length(piece);
    held_.assign(piece.substr(piece.size() - unfinished));
    piece.remove_suffix(unfinished);
  }
  printable_ = io::is_printable_ascii(piece);
  controls_ = !printable_;
  if (printable_ || unchanged_by_conversion(piece)) {
    text_ = piece;
    return;
  }
  convert(piece);
  text_ = std::string_view(converted_.data(), converted_size_);
}

// One pass that decodes UTF-8 as it goes; a line found not to be well-formed on the way starts
// again byte for byte, which only such a line pays for.
void LineText::convert(std::string_view line) {
  if (!convert_characters(line, true)) convert_characters(line, false);
}

bool LineText::convert_characters(std::string_view line, bool utf8) {
  cuts_.clear();
  // Room for the most a line can become: a tab is up to 8 blanks, a character from 80h of at
  // least two bytes at most three ("..."). The room only grows, so a long line clears it once.
  if (converted_.size() < line.size() * tab_width) converted_.resize(line.size() * tab_width);
  char* const out_begin = converted_.data();
  char* out = out_begin;
  const std::array<unsigned char, 256>& classes = utf8 ? utf8_classes : byte_for_byte_classes;
  unsigned control = 0;
  const auto* const begin = reinterpret_cast<const unsigned char*>(line.data());
  const auto* const end = begin + line.size();
  for (const unsigned char* p = begin; p < end;) {
    const unsigned char byte = *p;
    if (unsigned kind = classes[byte]; kind < 2) {
      // A run of bytes that stand as they are.
      do {
        control |= kind;
        *out++ = static_cast<char>(*p++);
      } while (p < end && (kind = classes[*p]) < 2);
    } else if (byte == '\t') {
      // A form feed still counts as a character of the line here: tabs are expanded before the
      // line is cut.
      const std::size_t blanks = blanks_to_tab_stop(column_ + static_cast<std::size_t>(out - out_begin) + cuts_.size());
      std::memset(out, ' ', blanks);
      out += blanks;
      ++p;
    } else if (byte == static_cast<unsigned char>(form_feed)) {
      cuts_.push_back(static_cast<std::size_t>(out - out_begin));
      ++p;
    } else {
      std::size_t at = static_cast<std::size_t>(p - begin);
      const char32_t c = decode_character(line, at);
      if (c == not_utf8) return false;
      p = begin + at;
      const unsigned char mapped = c < pc8_table_size ? pc8_bytes[c] : 0;
      if (mapped != 0) {
        *out++ = static_cast<char>(mapped);
        control |= codepage::is_control_byte(mapped);
      } else if (c == horizontal_ellipsis) {
        std::memcpy(out, "...", 3);
        out += 3;
      } else {
        *out++ = '?';
      }
    }
  }
  converted_size_ = static_cast<std::size_t>(out - out_begin);
  controls_ = control != 0;
  return true;
}

}  // namespace listing
