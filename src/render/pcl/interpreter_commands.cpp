// The meaning of each escape sequence the interpreter acts on; every other one is skipped.
#include <algorithm>
#include <cmath>

#include "render/pcl/interpreter.h"

namespace render {
namespace {

// At 300 dots and 720 decipoints to the inch, 72 decipoints come to 30 dots.
constexpr double dots_per_decipoint = 300.0 / 720.0;

// The parser hands letters over in upper case even inside a combined sequence, so callers compare
// with capitals; group 0 matches a sequence that has none.
bool is(const Command& c, char introducer, char group, char letter) {
  return c.introducer == introducer && c.group == group && c.letter == letter;
}

int whole(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

void Interpreter::escape(unsigned char byte) {
  // An escape inside a macro definition has no effect now: an ESC E there must not reset the
  // printer.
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

// Called on both paths of `command`, while the parser is still inside its callback, because the
// parser takes up the count right after the sequence's last letter.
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
    // The count matters during recording too: without it, data bytes that look like the stop
    // command would end the macro early.
    expect_data_of(c);
    // Cutting the recording back to `sequence_start_` removes the stop command's own bytes.
    if (is(c, '&', 'f', 'X') && whole(c.value) == 1) macros_.finish_recording(sequence_start_);
    return;
  }
  // Cleared before the dispatch below, so that only ESC % B, handled last, can leave it set.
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
      // Lines per inch, so 6 gives 50 dots and 8 gives 37.5. Other values, among them 0, which
      // cannot be divided by, leave the spacing alone.
      if (n == 1 || n == 2 || n == 3 || n == 4 || n == 6 || n == 8 || n == 12 || n == 16 ||
          n == 24 || n == 48)
        env_.vmi = 300.0 / n;
      return;
    case 'C':
      // The unit is 1/48 inch, or 6.25 dots: 8 gives 50. Zero is accepted, so `vmi` can be 0 and
      // code dividing by it must check first.
      if (c.value >= 0 && c.value * 6.25 <= env_.format.sheet_length) env_.vmi = c.value * 6.25;
      return;
    case 'E':
      if (c.value >= 0 && c.value * env_.vmi < env_.format.sheet_length) {
        // Counted in whole lines of the current spacing: 3 lines of 50 dots put the margin at 150.
        // A later change of spacing does not move it.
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
      // With a 3300-dot sheet and a top margin of 150, 3150 dots remain; at 50 dots a line, a
      // request for 66 lines is cut to 63.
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
  // A signed value moves from the cursor, an unsigned one counts from the left edge of the page.
  // The limits are the page's edges, not the margins.
  auto move_x = [&](double to) { env_.x = std::clamp(c.relative ? env_.x + to : to, 0.0, width); };
  // Vertical positions count from the top margin.
  auto move_y = [&](double to) {
    env_.y = std::clamp(c.relative ? env_.y + to : env_.top_margin + to, 0.0, length);
  };
  // These values are already in dots and need no scaling.
  if (c.group == 'p') {
    if (c.letter == 'X') move_x(c.value);
    if (c.letter == 'Y') move_y(c.value);
    return;
  }
  if (c.group == 'k') {
    const int n = whole(c.value);
    if (c.letter == 'G' && n >= 0 && n <= 3) env_.line_termination = n;
    // The unit is 1/120 inch, or 2.5 dots: 12 gives a 30-dot column.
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
      // A margin at or beyond the right one is ignored, which keeps the text area wider than
      // nothing.
      if (c.value >= 0 && margin < env_.right_margin) {
        env_.left_margin = margin;
        // A cursor left outside the new margin is pulled in to it; one further right stays.
        env_.x = std::max(env_.x, margin);
      }
      return;
    }
    case 'M': {
      // The named column stays inside the margin, hence the + 1: column 79 at 30 dots puts the
      // edge at 2400.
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
    // One number serves both as shade percentage and as hatch number; the fill type given with P
    // decides which.
    case 'G': env_.pattern = std::clamp(whole(c.value), 0, 100); return;
    case 'P': add_rect(whole(c.value)); return;
    default: return;
  }
}

// The rectangle starts at the cursor, which does not move, and its size stays set for the next
// one.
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
    // A value above 6, valid as a shade, draws nothing as a hatch.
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
    // The ID stays current for the X commands that follow; one out of range leaves the earlier ID
    // in force.
    if (n >= 0 && n <= 32767) macro_id_ = n;
    return;
  }
  if (c.letter != 'X') return;
  switch (n) {
    case 0:
      // A running macro or overlay cannot start a definition.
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
    // No macro can have the ID -1, as Y accepts only 0 to 32767.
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
