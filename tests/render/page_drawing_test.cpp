// How glyphs look once drawn: where the ink of a character lies in its cell.
#include "render/page_drawing.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/render_support.h"

namespace {

using render::Page;

// The dark pixels' bounds within columns [from, to) of a picture.
struct Ink {
  int top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
  int width() const { return right - left + 1; }
  double middle() const { return (top + bottom) / 2.0; }
};

Ink ink_in(cairo_surface_t* surface, int from, int to) {
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Ink ink;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
    for (int x = from; x < to; ++x)
      if (data[y * stride + x * 4] < 128) {
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

// The tilde of a listing (=~, a~b, LONGFI~1) is the full-size one, standing in the middle of the
// small letters as the font draws it, not the small accent above them.
TEST(PageDrawing, TheTildeIsFullSizeInTheMiddleOfTheSmallLetters) {
  const std::string esc = "\x1b";
  const std::vector<Page> pages = render_support::pages_of(
      esc + "&l1O" + esc + "(10U" + esc + "(s0p16.6h8.5v0s0b0T" + esc + "*p100x100Y" + "x~");
  ASSERT_EQ(pages.size(), 1u);
  // One pixel a dot; the logical page begins 60 dots into the sheet, so the cells of x and the
  // tilde span columns 160 to 178 and 178 to 196 (the baseline is at 250, below the top margin).
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 400);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  render::PageDrawing drawing;
  drawing.draw(cr, pages[0], 1.0);
  cairo_surface_flush(surface);
  const Ink x = ink_in(surface, 160, 178);
  const Ink tilde = ink_in(surface, 178, 196);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  ASSERT_GE(x.bottom, 0) << "no x drawn";
  ASSERT_GE(tilde.bottom, 0) << "no tilde drawn";
  EXPECT_GT(tilde.middle(), x.top);
  EXPECT_LT(tilde.middle(), x.bottom);
  EXPECT_GE(tilde.width(), x.width() * 3 / 4);
}

}  // namespace
