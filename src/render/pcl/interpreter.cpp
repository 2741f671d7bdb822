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

}  // namespace render
