#pragma once

// A printed page as plain data: the glyphs and filled rectangles a PCL printer put on it, in
// dots (1/300 inch) on the logical page, ready to be drawn by any back end.
#include <vector>

#include "render/paper.h"

namespace render {

// The face a glyph is printed in: its cell width, its height and its look.
struct FontCell {
  double advance = 30;  // dots from one character to the next
  double height = 12;   // points
  bool bold = false;
  bool italic = false;
  bool operator==(const FontCell&) const = default;
};

// One printed character: `x` from the logical page's left edge, `y` from the top of the sheet at
// the baseline.
struct Glyph {
  double x = 0;
  double y = 0;
  char32_t code = 0;  // Unicode code point
  FontCell font;
  bool operator==(const Glyph&) const = default;
};

enum class Fill { black, white, shade, hatch };

// A filled rectangle; `level` is the grey percentage of a shade or the number of a hatch.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  Fill fill = Fill::black;
  int level = 0;
  bool operator==(const Rect&) const = default;
};

struct Page {
  PageFormat format;
  std::vector<Glyph> glyphs;  // in the order printed
  std::vector<Rect> rects;    // in the order filled
};

}  // namespace render
