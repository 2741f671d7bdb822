/*
 * Keeps one input line as text, cursor and insert flag, and changes them one key at a time. A key
 * goes through one switch, which edits the text directly or through the two private helpers, and
 * the returned outcome tells the caller whether to redraw, beep or stop. Between keys the cursor
 * stays within 0 to the line's length, and the line never exceeds max_input_line.
 */
#include "io/console/line_editor.h"

#include <algorithm>

namespace io {
namespace {

constexpr std::size_t tab_width = 8;

// Words, for Ctrl+Left and Ctrl+Right, are runs of letters and digits.
bool is_word_byte(char byte) {
  const unsigned char c = static_cast<unsigned char>(byte);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Skips the rest of the current word, then the gap after it: in "ab, cd" position 0 goes to 2,
// then to 4. Without a further word it stops at the line's length.
std::size_t next_word_start(const std::string& line, std::size_t position) {
  while (position < line.size() && is_word_byte(line[position])) ++position;
  while (position < line.size() && !is_word_byte(line[position])) ++position;
  return position;
}

// Tests the byte before the position, so from inside a word it stops at that word's start, and
// from a word's start it goes to the previous word.
std::size_t previous_word_start(const std::string& line, std::size_t position) {
  while (position > 0 && !is_word_byte(line[position - 1])) --position;
  while (position > 0 && is_word_byte(line[position - 1])) --position;
  return position;
}

}  // namespace

// Enters `text` at the cursor, replacing or inserting; refused whole when the line would grow
// beyond its limit.
LineEditor::Outcome LineEditor::enter(std::string_view text) {
  // Replacing grows the line only by what passes its end: 8 blanks at cursor 8 of a 10-byte line
  // give 16, not 18.
  const std::size_t grown =
      insert_ ? line_.size() + text.size() : std::max(line_.size(), cursor_ + text.size());
  if (grown > max_input_line) return Outcome::refused;
  if (insert_) {
    line_.insert(cursor_, text);
  } else {
    // The count is cut to the bytes left after the cursor, so at the end of the line nothing is
    // replaced and the text is appended.
    line_.replace(cursor_, std::min(text.size(), line_.size() - cursor_), text);
  }
  cursor_ += text.size();
  return Outcome::edited;
}

// Cursor movements, and the deletions to the end or of the whole line, go back to replace mode.
void LineEditor::move_to(std::size_t position) {
  cursor_ = position;
  insert_ = false;
}

LineEditor::Outcome LineEditor::press(const platform::Key& key) {
  using platform::KeyCode;
  switch (key.code) {
    case KeyCode::character: {
      const char byte = static_cast<char>(key.byte);
      return enter(std::string_view(&byte, 1));
    }
    // Blanks up to the next multiple of 8, counted from the line's start and not the screen's
    // edge: cursor 3 gives 5 blanks, cursor 8 gives 8. In replace mode they overwrite.
    case KeyCode::tab: return enter(std::string(tab_width - cursor_ % tab_width, ' '));
    case KeyCode::backspace:
      if (cursor_ > 0) {
        line_.erase(--cursor_, 1);
      } else if (!line_.empty()) {
        // With the cursor already at 0, the first byte goes instead and the cursor stays.
        line_.erase(0, 1);
      }
      return Outcome::edited;
    case KeyCode::del:
      if (cursor_ < line_.size()) line_.erase(cursor_, 1);
      return Outcome::edited;
    case KeyCode::ins: insert_ = !insert_; return Outcome::edited;
    case KeyCode::left: move_to(cursor_ > 0 ? cursor_ - 1 : 0); return Outcome::edited;
    case KeyCode::right:
      if (cursor_ == line_.size()) {
        // Moving right past the end adds a blank, so a full line refuses it, with cursor and
        // insert mode unchanged.
        if (line_.size() >= max_input_line) return Outcome::refused;
        line_.push_back(' ');
      }
      move_to(cursor_ + 1);
      return Outcome::edited;
    case KeyCode::ctrl_left: move_to(previous_word_start(line_, cursor_)); return Outcome::edited;
    case KeyCode::ctrl_right: move_to(next_word_start(line_, cursor_)); return Outcome::edited;
    case KeyCode::home: move_to(0); return Outcome::edited;
    case KeyCode::end: move_to(line_.size()); return Outcome::edited;
    case KeyCode::ctrl_end:
      line_.erase(cursor_);
      move_to(cursor_);
      return Outcome::edited;
    case KeyCode::escape:
      line_.clear();
      move_to(0);
      return Outcome::edited;
    case KeyCode::enter: return Outcome::finished;
    case KeyCode::interrupt: return Outcome::interrupted;
    case KeyCode::other:
    case KeyCode::end_of_input: break;
  }
  return Outcome::refused;
}

}  // namespace io
