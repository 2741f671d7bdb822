#include "render/pcl/interpreter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "codepage/cp437.h"

namespace render {
namespace {

// Macro bytes a stream may run at the start, and for every byte of it that follows: plenty for
// an overlay on every page even of a stream of nothing but form feeds.
constexpr long long macro_allowance = 64 << 10;
constexpr long long macro_bytes_per_byte = 512;

// The character `byte` prints as in symbol set 10U, PC-8, or 0 for the blank cell of 00h: the
// one code page 437 shows for it, which is also its text in a PDF. The printer's own PC-8 draws
// 7Eh as a small tilde and FEh as a small square; the page shows the ASCII tilde and the black
// square there, so that a reader finds in the PDF the text the source holds.
char32_t pc8_code_point(unsigned char byte) { return codepage::cp437_glyphs[byte]; }

constexpr double dots_per_decipoint = 300.0 / 720.0;

bool is(const Command& c, char introducer, char group, char letter) {
  return c.introducer == introducer && c.group == group && c.letter == letter;
}

int whole(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PrintEnvironment PrintEnvironment::defaults(Paper paper, Orientation orientation) {
  PrintEnvironment env;
  env.set_format(page_format(paper, orientation));
  return env;
}

void PrintEnvironment::set_format(const PageFormat& new_format) {
  format = new_format;
  left_margin = 0;
  right_margin = format.logical_width;
  top_margin = 150;
  default_text_length();
  x = left_margin;
  y = top_of_form();
}

void PrintEnvironment::default_text_length() {
  const double room = format.sheet_length - top_margin - 150;
  text_length = vmi > 0 ? std::max(1.0, std::floor(room / vmi)) * vmi : room;
}

void MacroStore::start_recording(int id) {
  recording_ = true;
  overflow_ = false;
  recording_id_ = id;
  buffer_.clear();
}

void MacroStore::record(unsigned char byte) {
  // A few bytes past the cap are kept, so that the stop command itself can still be cut off.
  if (buffer_.size() < max_macro_bytes + 16)
    buffer_.push_back(static_cast<char>(byte));
  else
    overflow_ = true;
}

void MacroStore::finish_recording(std::size_t size) {
  recording_ = false;
  if (size < buffer_.size()) buffer_.resize(size);
  const bool fits = !overflow_ && buffer_.size() <= max_macro_bytes;
  const bool room = macros_.size() < max_macros || macros_.count(recording_id_) > 0;
  if (fits && room) {
    Macro& macro = macros_[recording_id_];
    macro.bytes = std::move(buffer_);
  }
  buffer_ = std::string();
}

const std::string* MacroStore::find(int id) const {
  const auto found = macros_.find(id);
  return found == macros_.end() ? nullptr : &found->second.bytes;
}

void MacroStore::erase_temporary() {
  std::erase_if(macros_, [](const auto& entry) { return !entry.second.permanent; });
}

void MacroStore::set_permanent(int id, bool permanent) {
  const auto found = macros_.find(id);
  if (found != macros_.end()) found->second.permanent = permanent;
}

Interpreter::Interpreter(Paper paper, PageSink sink)
    : default_paper_(paper),
      sink_(std::move(sink)),
      env_(PrintEnvironment::defaults(paper, Orientation::portrait)),
      macro_budget_(macro_allowance) {
  page_.format = env_.format;
}

void Interpreter::feed(const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (pages_ >= max_pages) return;
    if (macro_budget_ < (1LL << 40)) macro_budget_ += macro_bytes_per_byte;
    feed_byte(bytes[i]);
  }
}

void Interpreter::feed_byte(unsigned char byte) {
  if (macros_.recording()) {
    // Remember where each sequence begins, so that the stop command is not kept in the macro.
    if (parser_.idle()) sequence_start_ = macros_.recorded_size();
    macros_.record(byte);
  }
  parser_.put(byte, *this);
}

void Interpreter::finish() {
  if (macros_.recording()) macros_.finish_recording(macros_.recorded_size());
  eject(false);
}

void Interpreter::text(unsigned char byte) {
  if (macros_.recording() || hpgl_) return;
  switch (byte) {
    case '\b': env_.x = std::max(env_.left_margin, env_.x - env_.hmi); return;
    case '\t': {
      // Tab stops stand every eight columns from the left margin.
      const double column = std::floor((env_.x - env_.left_margin) / env_.hmi + 1e-6);
      const double stop = (std::floor(column / 8) + 1) * 8;
      env_.x = std::min(env_.left_margin + stop * env_.hmi, env_.format.logical_width);
      return;
    }
    case '\n':
      if (env_.line_termination >= 2) carriage_return();
      line_feed();
      return;
    case '\f': form_feed(); return;
    case '\r':
      carriage_return();
      if (env_.line_termination == 1 || env_.line_termination == 3) line_feed();
      return;
    default:
      if (byte >= 0x20) print(byte);  // other control codes do nothing
  }
}

void Interpreter::data(unsigned char byte) {
  if (macros_.recording() || !transparent_) return;
  print(byte);
}

void Interpreter::print(unsigned char byte) {
  // A character that would start past the right margin is dropped; the cursor stays there.
  if (env_.x >= env_.right_margin) return;
  const char32_t code = pc8_code_point(byte);
  if (code != 0 && code != U' ' && room_on_page()) {
    page_.glyphs.push_back({env_.x, env_.y, code, env_.font});
    marked_ = true;
  }
  env_.x += env_.hmi;
}

bool Interpreter::room_on_page() const {
  return page_.glyphs.size() + page_.rects.size() < max_page_items;
}

void Interpreter::carriage_return() { env_.x = env_.left_margin; }

void Interpreter::line_feed() {
  const double next = env_.y + env_.vmi;
  const double bottom = env_.perforation_skip ? env_.text_bottom() : env_.format.sheet_length;
  if (next > bottom + 1e-6 && !in_overlay_) {
    eject(true);  // the overlay runs with the cursor still on the page
    env_.y = env_.top_of_form();
  } else {
    env_.y = std::min(next, env_.format.sheet_length);  // the cursor never leaves the page
  }
}

void Interpreter::form_feed() {
  if (in_overlay_) return;
  eject(true);
  env_.x = env_.left_margin;
  env_.y = env_.top_of_form();
}

void Interpreter::eject(bool always) {
  if (in_overlay_ || (!always && !marked_) || pages_ >= max_pages) return;
  run_overlay();
  sink_(page_);
  ++pages_;
  page_.glyphs.clear();
  page_.rects.clear();
  page_.format = env_.format;
  marked_ = false;
}

void Interpreter::reset() {
  if (macro_depth_ > 0) return;  // a macro cannot reset the printer that runs it
  eject(false);
  env_ = PrintEnvironment::defaults(default_paper_, Orientation::portrait);
  page_.format = env_.format;
  overlay_id_ = -1;
  macro_id_ = 0;
  macros_.erase_temporary();
}

void Interpreter::change_format(Paper paper, Orientation orientation) {
  if (in_overlay_ || (paper == env_.format.paper && orientation == env_.format.orientation)) return;
  eject(false);
  env_.set_format(page_format(paper, orientation));
  page_.format = env_.format;
}

void Interpreter::run_macro(int id) {
  const std::string* found = macros_.find(id);
  if (found == nullptr || macro_depth_ >= 3) return;
  // Every run spends from a budget that grows with the stream, so that no stream, however its
  // macros run each other or eject pages, makes more than a fixed amount of work per byte.
  if (macro_budget_ < static_cast<long long>(found->size())) return;
  macro_budget_ -= static_cast<long long>(found->size());
  const std::string bytes = *found;  // the macro may delete itself while it runs
  PclParser parser;
  PclParser* const outer = active_parser_;
  active_parser_ = &parser;
  ++macro_depth_;
  for (const char byte : bytes) parser.put(static_cast<unsigned char>(byte), *this);
  --macro_depth_;
  active_parser_ = outer;
}

void Interpreter::run_overlay() {
  if (overlay_id_ < 0) return;
  // The overlay draws on the page in its own environment; the page's is restored after it.
  const PrintEnvironment saved = env_;
  const bool saved_marked = marked_;
  const int saved_depth = std::exchange(macro_depth_, 0);
  in_overlay_ = true;
  run_macro(overlay_id_);
  in_overlay_ = false;
  macro_depth_ = saved_depth;
  env_ = saved;
  marked_ = saved_marked;
}

// The commands: the meaning of each escape sequence the interpreter acts on; every other one is
// skipped.

void Interpreter::escape(unsigned char byte) {
  if (macros_.recording()) return;
  hpgl_ = false;
  if (byte == 'E') {
    reset();
  } else if (byte == '9') {
    env_.left_margin = 0;
    env_.right_margin = env_.format.logical_width;
  } else if (byte == '=') {
    env_.y = std::min(env_.y + env_.vmi / 2, env_.format.sheet_length);  // half line feed
  }
}

void Interpreter::expect_data_of(const Command& c) {
  // Sequences whose value counts the bytes that follow: downloads, raster rows, patterns.
  if (c.letter == 'W' || is(c, '*', 'b', 'V')) {
    transparent_ = false;
    active_parser_->expect_data(static_cast<long>(std::max(0.0, c.value)));
  } else if (is(c, '&', 'p', 'X')) {
    transparent_ = true;
    active_parser_->expect_data(static_cast<long>(std::max(0.0, c.value)));
  }
}

void Interpreter::command(const Command& c) {
  if (macros_.recording()) {
    expect_data_of(c);
    if (is(c, '&', 'f', 'X') && whole(c.value) == 1) macros_.finish_recording(sequence_start_);
    return;
  }
  hpgl_ = false;
  expect_data_of(c);
  if (c.introducer == '&' && c.group == 'l') {
    layout_command(c);
  } else if ((c.introducer == '&' && (c.group == 'a' || c.group == 'k')) ||
             (c.introducer == '*' && c.group == 'p')) {
    cursor_command(c);
  } else if (c.introducer == '(' && c.group == 's') {
    font_command(c);
  } else if (c.introducer == '*' && c.group == 'c') {
    rect_command(c);
  } else if (c.introducer == '&' && c.group == 'f') {
    macro_command(c);
  } else if (is(c, '%', 0, 'B')) {
    hpgl_ = true;  // HP-GL/2 is not drawn: its text is skipped up to the next escape
  }
}

void Interpreter::layout_command(const Command& c) {
  const int n = whole(c.value);
  switch (c.letter) {
    case 'O':
      if (n >= 0 && n <= 3)
        change_format(env_.format.paper,
                      n % 2 == 1 ? Orientation::landscape : Orientation::portrait);
      return;
    case 'A':
      if (const auto paper = paper_of_page_size(n)) change_format(*paper, env_.format.orientation);
      return;
    case 'D':
      if (n == 1 || n == 2 || n == 3 || n == 4 || n == 6 || n == 8 || n == 12 || n == 16 ||
          n == 24 || n == 48)
        env_.vmi = 300.0 / n;
      return;
    case 'C':
      if (c.value >= 0 && c.value * 6.25 <= env_.format.sheet_length) env_.vmi = c.value * 6.25;
      return;
    case 'E':
      if (c.value >= 0 && c.value * env_.vmi < env_.format.sheet_length) {
        env_.top_margin = std::floor(c.value) * env_.vmi;
        env_.default_text_length();
      }
      return;
    case 'F': {
      if (c.value < 1 || env_.vmi <= 0) {
        env_.default_text_length();
        return;
      }
      // A text length longer than the page holds is cut to the whole lines that fit.
      const double room = env_.format.sheet_length - env_.top_margin;
      env_.text_length = std::min(std::floor(c.value), std::floor(room / env_.vmi)) * env_.vmi;
      return;
    }
    case 'L':
      if (n == 0 || n == 1) env_.perforation_skip = n == 1;
      return;
    default: return;
  }
}

void Interpreter::cursor_command(const Command& c) {
  const double width = env_.format.logical_width;
  const double length = env_.format.sheet_length;
  auto move_x = [&](double to) { env_.x = std::clamp(c.relative ? env_.x + to : to, 0.0, width); };
  // Vertical positions count from the top margin.
  auto move_y = [&](double to) {
    env_.y = std::clamp(c.relative ? env_.y + to : env_.top_margin + to, 0.0, length);
  };
  if (c.group == 'p') {
    if (c.letter == 'X') move_x(c.value);
    if (c.letter == 'Y') move_y(c.value);
    return;
  }
  if (c.group == 'k') {
    const int n = whole(c.value);
    if (c.letter == 'G' && n >= 0 && n <= 3) env_.line_termination = n;
    if (c.letter == 'H' && c.value >= 0 && c.value * 2.5 <= width) env_.hmi = c.value * 2.5;
    if (c.letter == 'S' && (n == 0 || n == 2 || n == 4)) env_.hmi = n == 0 ? 30 : n == 2 ? 18 : 25;
    return;
  }
  switch (c.letter) {
    case 'C': move_x(c.value * env_.hmi); return;
    case 'H': move_x(c.value * dots_per_decipoint); return;
    case 'R':
      // Row 0 is the first line of the text area, whose baseline lies 3/4 of a line down.
      move_y(c.value * env_.vmi + (c.relative ? 0 : 0.75 * env_.vmi));
      return;
    case 'V': move_y(c.value * dots_per_decipoint); return;
    case 'L': {
      const double margin = std::floor(c.value) * env_.hmi;
      if (c.value >= 0 && margin < env_.right_margin) {
        env_.left_margin = margin;
        env_.x = std::max(env_.x, margin);
      }
      return;
    }
    case 'M': {
      const double margin = std::min((std::floor(c.value) + 1) * env_.hmi, width);
      if (c.value >= 0 && margin > env_.left_margin) env_.right_margin = margin;
      return;
    }
    default: return;
  }
}

void Interpreter::font_command(const Command& c) {
  switch (c.letter) {
    case 'H':
      // Characters advance by whole dots: 16.6 characters per inch are 18 dots each.
      if (c.value >= 0.1) {
        env_.hmi = std::max(1.0, std::round(300.0 / c.value));
        env_.font.advance = env_.hmi;
      }
      return;
    case 'V':
      if (c.value > 0 && c.value <= 999.75) env_.font.height = c.value;
      return;
    case 'S': env_.font.italic = whole(c.value) == 1; return;
    case 'B': env_.font.bold = c.value > 0; return;
    default: return;
  }
}

void Interpreter::rect_command(const Command& c) {
  switch (c.letter) {
    case 'A': env_.rect_width = std::max(0.0, c.value); return;
    case 'B': env_.rect_height = std::max(0.0, c.value); return;
    case 'H': env_.rect_width = std::max(0.0, c.value * dots_per_decipoint); return;
    case 'V': env_.rect_height = std::max(0.0, c.value * dots_per_decipoint); return;
    case 'G': env_.pattern = std::clamp(whole(c.value), 0, 100); return;
    case 'P': add_rect(whole(c.value)); return;
    default: return;
  }
}

void Interpreter::add_rect(int fill_type) {
  if (env_.rect_width <= 0 || env_.rect_height <= 0 || !room_on_page()) return;
  Rect rect{env_.x, env_.y, env_.rect_width, env_.rect_height, Fill::black, 0};
  if (fill_type == 1) {
    rect.fill = Fill::white;
  } else if (fill_type == 2) {
    if (env_.pattern == 0) return;  // a shade of 0 % leaves the page as it is
    rect.fill = Fill::shade;
    rect.level = env_.pattern;
  } else if (fill_type == 3) {
    if (env_.pattern < 1 || env_.pattern > 6) return;
    rect.fill = Fill::hatch;
    rect.level = env_.pattern;
  } else if (fill_type != 0) {
    return;  // user-defined patterns are not kept
  }
  page_.rects.push_back(rect);
  marked_ = true;
}

void Interpreter::macro_command(const Command& c) {
  const int n = whole(c.value);
  if (c.letter == 'Y') {
    if (n >= 0 && n <= 32767) macro_id_ = n;
    return;
  }
  if (c.letter != 'X') return;
  switch (n) {
    case 0:
      if (macro_depth_ == 0 && !in_overlay_) macros_.start_recording(macro_id_);
      return;
    case 2:  // execute: what the macro changes stays changed
      run_macro(macro_id_);
      return;
    case 3: {  // call: the environment comes back afterwards, unless the page format changed
      const PrintEnvironment saved = env_;
      run_macro(macro_id_);
      if (env_.format == saved.format) env_ = saved;
      return;
    }
    case 4: overlay_id_ = macro_id_; return;
    case 5: overlay_id_ = -1; return;
    case 6: macros_.erase_all(); return;
    case 7: macros_.erase_temporary(); return;
    case 8: macros_.erase(macro_id_); return;
    case 9:
    case 10: macros_.set_permanent(macro_id_, n == 10); return;
    default: return;
  }
}

}  // namespace render
