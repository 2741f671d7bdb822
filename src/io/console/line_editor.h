#pragma once

#include <cstddef>
#include <string>

#include "platform/terminal/keys.h"

namespace io {

inline constexpr std::size_t max_input_line = 255;

// The input line of one prompted input: its text, a cursor and the insert flag, changed key by
// key. It only keeps the line; showing it and sounding refusals is the caller's business.
class LineEditor {
 public:
  enum class Outcome {
    edited,       // the key took effect (or had nothing to act on)
    refused,      // the key is not an editing key, or would make the line too long: beep
    finished,     // Enter
    interrupted,  // Ctrl+C or Ctrl+Break
  };

  Outcome press(const platform::Key& key);

  const std::string& line() const { return line_; }
  // Characters before the cursor, 0 to the line's length.
  std::size_t cursor() const { return cursor_; }
  bool insert_mode() const { return insert_; }

 private:
  Outcome enter(std::string_view text);
  void move_to(std::size_t position);

  std::string line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;  // every input starts in replace mode
};

}  // namespace io
