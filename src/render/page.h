#pragma once

// A printed page as plain data: the glyphs and filled rectangles a PCL printer put on it, in
// dots (1/300 inch) on the logical page, ready to be drawn by any back end, with what every
// back end measures alike: the font, the sheet in points, a fill's grey. With it the paper it
// lies on: the paper sizes and the logical page a PCL printer lays on them, and the machine's
// own paper, as the system's paper settings name it.
#include <optional>
#include <string_view>
#include <vector>

namespace render {

enum class Paper { letter, a4 };
enum class Orientation { portrait, landscape };

// The sheet as it lies in the page's orientation and the logical page on it. On A4 landscape the
// logical page is US Letter's, centred on the sheet: a page laid out for Letter stands on A4 as
// on Letter, moved right by half of A4's extra width, and nothing on it runs off the sheet.
struct PageFormat {
  Paper paper = Paper::letter;
  Orientation orientation = Orientation::portrait;
  double sheet_width = 2550;   // across, in the page's orientation
  double sheet_length = 3300;  // down
  double logical_offset = 75;  // from the sheet's left edge to the logical page's
  double logical_width = 2400;
  bool operator==(const PageFormat&) const = default;
};

PageFormat page_format(Paper paper, Orientation orientation);

// The paper a PCL page size command selects (2 letter, 26 A4); none for the sizes not kept.
std::optional<Paper> paper_of_page_size(int code);

// "letter" or "a4", any case; none for another name.
std::optional<Paper> paper_named(std::string_view name);

// The paper kept for a size of the system's paper names (a4, b5, letter, legal, ...), in any
// case: A4 for the A and B series, US Letter for every other size.
Paper paper_of_size_name(std::string_view name);

// The paper that libpaper names for this machine (the PAPERSIZE variable, the file PAPERCONF
// names, /etc/papersize, or libpaper's own default when they name none), as paper_of_size_name
// maps it.
Paper machine_paper();

// The font every glyph is drawn in, in whatever cell and look: it has every PC-8 glyph.
inline constexpr const char* listing_font_family = "DejaVu Sans Mono";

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

// The size of a page's sheet in points, as it lies (a landscape page is wider than high).
double sheet_width_points(const Page& page);
double sheet_length_points(const Page& page);

// The grey a rectangle is filled with, from 0 (black) to 1 (white).
double grey_of(const Rect& rect);

}  // namespace render
