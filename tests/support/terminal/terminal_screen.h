#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// What a person would see on an xterm-like screen of `width` columns after the given output:
// printable bytes, CR, LF, BS, BEL, and the sequences ESC [ n A/B/C/D, ESC [ J and ESC [ K.
// Rows grow downwards without scrolling, which changes nothing for relative cursor moves. A
// filled last column leaves the cursor there until the next byte wraps, as xterm does.
class Screen {
 public:
  explicit Screen(int width) : width_(width) {}

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        i = sequence(bytes, i + 2);
      } else if (byte == '\r') {
        col_ = 0;
        pending_wrap_ = false;
      } else if (byte == '\n') {
        ++row_;
        pending_wrap_ = false;
      } else if (byte == '\b') {
        if (col_ > 0) --col_;
        pending_wrap_ = false;
      } else if (byte == 0x07) {
        ++beeps;
      } else if (byte < 0x20) {
        unknown += static_cast<char>(byte);
      } else {
        put(static_cast<char>(byte));
      }
    }
  }

  // Row `r` from the top, without the blanks at its end.
  std::string row(int r) const {
    if (r >= static_cast<int>(cells_.size())) return {};
    std::string text = cells_[static_cast<std::size_t>(r)];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }  // from 0

  int beeps = 0;
  std::string unknown;  // control bytes and sequences the model does not know

 private:
  void put(char byte) {
    if (pending_wrap_) {
      col_ = 0;
      ++row_;
      pending_wrap_ = false;
    }
    cell(row_)[static_cast<std::size_t>(col_)] = byte;
    if (col_ + 1 == width_) {
      pending_wrap_ = true;
    } else {
      ++col_;
    }
  }

  std::string& cell(int r) {
    while (static_cast<int>(cells_.size()) <= r)
      cells_.emplace_back(static_cast<std::size_t>(width_), ' ');
    return cells_[static_cast<std::size_t>(r)];
  }

  std::size_t sequence(std::string_view bytes, std::size_t i) {
    int count = 0;
    bool has_count = false;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
      count = count * 10 + (bytes[i++] - '0');
      has_count = true;
    }
    if (i >= bytes.size()) return i;
    if (!has_count) count = 1;
    pending_wrap_ = false;
    switch (bytes[i]) {
      case 'A': row_ = std::max(0, row_ - count); break;
      case 'B': row_ += count; break;
      case 'C': col_ = std::min(width_ - 1, col_ + count); break;
      case 'D': col_ = std::max(0, col_ - count); break;
      case 'J':
        cell(row_).replace(static_cast<std::size_t>(col_), std::string::npos,
                           static_cast<std::size_t>(width_ - col_), ' ');
        for (std::size_t r = static_cast<std::size_t>(row_) + 1; r < cells_.size(); ++r) {
          cells_[r].assign(static_cast<std::size_t>(width_), ' ');
        }
        break;
      case 'K':
        cell(row_).replace(static_cast<std::size_t>(col_), std::string::npos,
                           static_cast<std::size_t>(width_ - col_), ' ');
        break;
      default: unknown += "ESC[" + std::string(1, bytes[i]);
    }
    return i;
  }

  int width_;
  int row_ = 0;
  int col_ = 0;
  bool pending_wrap_ = false;
  std::vector<std::string> cells_;
};

}  // namespace support
