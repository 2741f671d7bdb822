/*
 * Derives margins, text length and cursor from a page format, leaving spacing, font and pattern as
 * they are.
 */
#include "render/pcl/print_environment.h"

#include <algorithm>
#include <cmath>

namespace render {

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
  // Whole lines only, at least one: 3208 dots of room at a vmi of 50 give 64 lines, 3200 dots. A
  // zero vmi must not divide.
  text_length = vmi > 0 ? std::max(1.0, std::floor(room / vmi)) * vmi : room;
}

}  // namespace render
