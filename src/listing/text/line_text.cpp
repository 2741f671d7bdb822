#include "listing/text/line_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codepage/cp437.h"
#include "io/texts/byte_scans.h"
#include "listing/print_job.h"
#include "listing/text/pc8.h"
#include "listing/text/utf8.h"
#include "listing/text/utf8_windows.h"

namespace listing {
namespace {

// The control bytes, which a row sends as transparent data: one lookup for a mapped character.
constexpr auto control_bytes = [] {
  std::array<bool, 256> controls{};
  for (unsigned byte = 0; byte < controls.size(); ++byte)
    controls[byte] = codepage::is_control_byte(byte);
  return controls;
}();

}  // namespace

[[gnu::always_inline]] inline std::string_view LineText::without_mark(const io::LinePiece& piece,
                                                                      bool starts_file) const {
  // A mark is no printable ASCII, so the printable start of a piece that begins with one is
  // empty, and stays right for the text after the mark.
  std::string_view text = piece.text;
  const bool may_be_utf8 = encoding_ == SourceEncoding::detect || encoding_ == SourceEncoding::utf8;
  if (starts_file && may_be_utf8 && text.starts_with(byte_order_mark))
    text.remove_prefix(byte_order_mark.size());
  return text;
}

// A line whose printable start ends at a tab or a control byte, one too short for a window, or
// one for which the room must grow first, goes the long way.
[[gnu::always_inline]] inline bool LineText::for_windows(std::string_view line,
                                                         std::size_t printable_prefix) const {
  return encoding_ == SourceEncoding::detect &&
         line.size() - printable_prefix >= utf8_window_reach &&
         static_cast<unsigned char>(line[printable_prefix]) >= 0x80 &&
         converted_.size() >= line.size() * tab_width;
}

// The common UTF-8 line, taken without the steps that a piece of a longer line or a named
// encoding needs: its printable start copied, the rest converted by windows from the byte from
// 80h that ends it, and the character loop only where they stop before its end, going on from
// what they wrote.
bool LineText::take_by_windows(std::string_view line, std::size_t printable_prefix, char* room,
                               std::size_t most) {
  cuts_.clear();
  printable_ = false;
  const auto* const begin = reinterpret_cast<const unsigned char*>(line.data());
  const auto* const end = begin + line.size();
  const auto* p = begin + printable_prefix;
  char* const windows_from = room + printable_prefix;
  char* out = windows_from;
  const bool utf8 = windows_(p, end, out);
  const auto written = static_cast<std::size_t>(out - room);
  // The windows leave control bytes, and glyphs sent as them, to the loop.
  controls_ = false;
  // The printable start is copied once, where the line's text ends up; a line of box drawing or
  // CJK starts with its first character and has none.
  if (utf8 && p == end && written <= most) {
    if (printable_prefix != 0) std::memcpy(room, line.data(), printable_prefix);
    text_ = std::string_view(room, written);
    return true;
  }
  char* const converted = converted_.data();
  if (printable_prefix != 0) std::memcpy(converted, line.data(), printable_prefix);
  if (!utf8) {
    convert_characters<false>(line, printable_prefix, printable_prefix);
  } else {
    if (room != converted && out != windows_from)
      std::memcpy(converted + printable_prefix, windows_from,
                  static_cast<std::size_t>(out - windows_from));
    if (p == end) {
      converted_size_ = written;
    } else if (!convert_characters<true>(line, static_cast<std::size_t>(p - begin), written)) {
      convert_characters<false>(line, printable_prefix, printable_prefix);
    }
  }
  text_ = std::string_view(converted_.data(), converted_size_);
  return false;
}

void LineText::take(const io::LinePiece& piece, bool starts_file) {
  column_ = 0;
  held_.clear();
  const std::string_view text = without_mark(piece, starts_file);
  // Converted in converted_ itself, a line always fits.
  if (piece.ends_line && for_windows(text, piece.printable_prefix)) {
    take_by_windows(text, piece.printable_prefix, converted_.data(), text.size());
    return;
  }
  take_piece(text, piece.printable_prefix, !piece.ends_line);
}

bool LineText::take_into_row(const io::LinePiece& piece, bool starts_file, char* row,
                             std::size_t most) {
  column_ = 0;
  held_.clear();
  const std::string_view text = without_mark(piece, starts_file);
  if (piece.ends_line && for_windows(text, piece.printable_prefix))
    return take_by_windows(text, piece.printable_prefix, row, most);
  take_piece(text, piece.printable_prefix, !piece.ends_line);
  return false;
}

void LineText::take_next(const io::LinePiece& piece) {
  column_ += text_.size() + cuts_.size();
  if (held_.empty()) return take_piece(piece.text, piece.printable_prefix, !piece.ends_line);
  // The piece goes on from the start of a character cut at the end of the last one, a byte from
  // 80h: nothing at its start is printable ASCII.
  joined_.assign(held_).append(piece.text);
  held_.clear();
  take_piece(joined_, 0, !piece.ends_line);
}

void LineText::take_piece(std::string_view piece, std::size_t printable_prefix, bool line_goes_on) {
  cuts_.clear();
  if (line_goes_on) {
    const std::size_t unfinished = unfinished_character_length(piece);
    held_.assign(piece.substr(piece.size() - unfinished));
    piece.remove_suffix(unfinished);
    printable_prefix = std::min(printable_prefix, piece.size());
  }
  printable_ = printable_prefix == piece.size();
  controls_ = !printable_;
  if (printable_) {
    text_ = piece;
    return;
  }
  // A named encoding other than PC-8 reaches the conversion as UTF-8, its ASCII start unchanged.
  if (encoding_ != SourceEncoding::detect && encoding_ != SourceEncoding::cp437) {
    recode_as_utf8(piece, encoding_, recoded_);
    piece = recoded_;
  }
  convert(piece, printable_prefix);
  text_ = std::string_view(converted_.data(), converted_size_);
}

// One pass that decodes UTF-8 as it goes; a line found not to be well-formed on the way starts
// again byte for byte, which only such a line pays for.
inline void LineText::convert(std::string_view line, std::size_t printable_prefix) {
  // Room for the most a line can become: a tab is up to 8 blanks, a character from 80h of at
  // least two bytes at most three ("..."). The room only grows, so a long line clears it once.
  // Converted windows may store past what they write, in the room of 8 bytes for each byte of the
  // line they start on, which the line has: they start with 18 bytes of it left at least, and
  // write a byte at most for each they take.
  if (converted_.size() < line.size() * tab_width) converted_.resize(line.size() * tab_width);
  if (printable_prefix != 0) std::memcpy(converted_.data(), line.data(), printable_prefix);
  if (encoding_ == SourceEncoding::cp437 ||
      !convert_characters<true>(line, printable_prefix, printable_prefix))
    convert_characters<false>(line, printable_prefix, printable_prefix);
}

template <bool utf8>
bool LineText::convert_characters(std::string_view line, std::size_t from, std::size_t written) {
  cuts_.clear();
  char* const out_begin = converted_.data();
  char* out = out_begin + written;
  bool control = false;
  const auto* p = reinterpret_cast<const unsigned char*>(line.data()) + from;
  const auto* const end = reinterpret_cast<const unsigned char*>(line.data()) + line.size();
  // The run of printable ASCII from `p`, found by the vector test and copied at once: the text
  // after the tabs that indent a line is mostly such a run.
  const auto copy_printable_run = [&] {
    const auto* const run_end = reinterpret_cast<const unsigned char*>(io::first_outside_printable(
        reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end)));
    std::memcpy(out, p, static_cast<std::size_t>(run_end - p));
    out += run_end - p;
    p = run_end;
  };
  while (p < end) {
    const unsigned char byte = *p;
    if (static_cast<unsigned char>(byte - 0x20) < 0x5F) {  // printable ASCII, 20h to 7Eh
      *out++ = static_cast<char>(byte);
      ++p;
    } else if (byte >= 0x80) {
      if constexpr (!utf8) {
        *out++ = static_cast<char>(byte);
        ++p;
        continue;
      }
      // From here the line may be a run of such characters and printable ASCII, which converts
      // 16 bytes at a time as far as it goes: to the end, or to a character the windows leave,
      // which the loop takes next.
      if (end - p >= static_cast<std::ptrdiff_t>(utf8_window_reach)) {
        if (!windows_(p, end, out)) return false;
        if (p == end || *p < 0x80) continue;
      }
      const char32_t c = decode_sequence(p, end);
      if (c == not_utf8) return false;
      const unsigned char mapped = c < pc8_table_size ? pc8_bytes[c] : 0;
      if (mapped != 0) {
        *out++ = static_cast<char>(mapped);
        control |= control_bytes[mapped];
      } else if (c == horizontal_ellipsis) {
        std::memcpy(out, "...", 3);
        out += 3;
      } else {
        *out++ = '?';
      }
    } else if (byte == '\t') {
      // The tabs that follow this one each start at a stop and take a whole stop's width, so a
      // run of them, as indents a line, expands at once. A form feed still counts as a character
      // of the line here: tabs are expanded before the line is cut.
      const auto* const run_end =
          std::find_if(p + 1, end, [](unsigned char next) { return next != '\t'; });
      const std::size_t blanks =
          blanks_to_tab_stop(column_ + static_cast<std::size_t>(out - out_begin) + cuts_.size()) +
          static_cast<std::size_t>(run_end - p - 1) * tab_width;
      std::memset(out, ' ', blanks);
      out += blanks;
      p = run_end;
      copy_printable_run();
    } else if (byte == static_cast<unsigned char>(form_feed)) {
      cuts_.push_back(static_cast<std::size_t>(out - out_begin));
      ++p;
    } else {  // a control byte, which stands as it is
      *out++ = static_cast<char>(byte);
      control = true;
      ++p;
    }
  }
  converted_size_ = static_cast<std::size_t>(out - out_begin);
  controls_ = control;
  return true;
}

void append_row_text(std::string& out, std::string_view text) {
  for (auto start = text.begin();;) {
    const auto control = std::find_if(start, text.end(), codepage::is_control_byte);
    out.append(start, control);
    if (control == text.end()) return;
    out.append(escape_text).append(transparent_byte_command).push_back(*control);
    start = control + 1;
  }
}

}  // namespace listing
