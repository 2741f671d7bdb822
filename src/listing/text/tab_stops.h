#pragma once

#include <cstddef>

namespace listing {

// Tab stops every 8 columns, counted from a line's own first character: the printer's own stops
// count from the left margin, seven columns before the text.
inline constexpr std::size_t tab_width = 8;

// The blanks that take a tab at `column` (0 for the line's first character) to the next stop.
constexpr std::size_t blanks_to_tab_stop(std::size_t column) {
  return tab_width - column % tab_width;
}

}  // namespace listing
