#include "listing/text/line_text.h"

#include <algorithm>

#include "listing/text/pc8.h"
#include "listing/text/printable_ascii.h"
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
  printable_ = is_printable_ascii(piece);
  if (printable_ || unchanged_by_conversion(piece)) {
    text_ = piece;
    return;
  }
  convert(piece);
  text_ = converted_;
}

// One pass that decodes UTF-8 as it goes; a line found not to be well-formed on the way starts
// again byte for byte, which only such a line pays for.
void LineText::convert(std::string_view line) {
  if (!convert_characters(line, true)) convert_characters(line, false);
}

bool LineText::convert_characters(std::string_view line, bool utf8) {
  converted_.clear();
  cuts_.clear();
  for (std::size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == '\t') {
      // A form feed still counts as a character of the line here: tabs are expanded before the
      // line is cut.
      converted_.append(blanks_to_tab_stop(column_ + converted_.size() + cuts_.size()), ' ');
      ++at;
    } else if (byte == static_cast<unsigned char>(form_feed)) {
      cuts_.push_back(converted_.size());
      ++at;
    } else if (byte < 0x80 || !utf8) {
      converted_.push_back(static_cast<char>(byte));
      ++at;
    } else {
      const char32_t c = decode_character(line, at);
      if (c == not_utf8) return false;
      append_pc8(converted_, c);
    }
  }
  return true;
}

}  // namespace listing
