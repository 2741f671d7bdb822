#pragma once

// What a PCL printer keeps between commands: page format, spacing, margins, font, cursor and
// the rectangle being built. All lengths in dots (1/300 inch); y from the top of the sheet.
#include <algorithm>

#include "render/page.h"

namespace render {

struct PrintEnvironment {
  PageFormat format;
  double hmi = 30;  // horizontal motion index: one column
  double vmi = 50;  // vertical motion index: one line
  double left_margin = 0;
  double right_margin = 2400;
  double top_margin = 150;
  double text_length = 3000;  // from the top margin down to where a line feed ejects the page
  bool perforation_skip = true;
  int line_termination = 0;  // 1: CR is CR LF; 2: LF and FF begin with CR; 3: both
  FontCell font;
  double x = 0;
  double y = 0;
  double rect_width = 0;
  double rect_height = 0;
  int pattern = 0;  // grey percentage or hatch number for the next rectangle

  // The page a reset starts: 10 characters and 6 lines per inch, half-inch top margin.
  static PrintEnvironment defaults(Paper paper, Orientation orientation);

  // Margins and text length as a new page format has them, the cursor at the top of form.
  void set_format(const PageFormat& format);
  // Text length that a page of this top margin has by default: to half an inch from the bottom.
  void default_text_length();
  double top_of_form() const { return std::min(top_margin + 0.75 * vmi, format.sheet_length); }
  double text_bottom() const { return top_margin + text_length; }
};

}  // namespace render
