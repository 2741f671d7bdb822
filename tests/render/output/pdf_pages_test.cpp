// A PDF's pages look as the same pages drawn as pictures: rasterised by poppler, each row of
// text holds about the ink the picture holds there, and the bands lie where the picture has
// them, in the same grey.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/output/pdf_document.h"
#include "render/page_drawing.h"
#include "render/render_support.h"
#include "support/runs/pdf_reading.h"
#include "support/temp_dir.h"

namespace {

using render::Page;
using support::TempDir;

constexpr double dots_per_inch = 100;

// A picture of one page, 8-bit grey by landscape dot (x from the sheet's left edge, y down).
class Picture {
 public:
  explicit Picture(cairo_surface_t* surface) : surface_(surface) { cairo_surface_flush(surface_); }
  ~Picture() { cairo_surface_destroy(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  int grey(int column, int row) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    return data[row * cairo_image_surface_get_stride(surface_) + column * 4 + 1];
  }
  // Dark pixels in rows [from, to).
  long ink(int from, int to) const {
    long dark = 0;
    for (int row = from; row < to && row < height(); ++row)
      for (int column = 0; column < width(); ++column) dark += grey(column, row) < 128;
    return dark;
  }

 private:
  cairo_surface_t* surface_;
};

cairo_surface_t* drawn(const Page& page) {
  const double scale = dots_per_inch / 300;
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(page.format.sheet_width * scale + 0.5),
      static_cast<int>(page.format.sheet_length * scale + 0.5));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  render::PageDrawing drawing;
  drawing.draw(cr, page, scale);
  cairo_destroy(cr);
  return surface;
}

class PdfPages : public ::testing::TestWithParam<std::string> {};

TEST_P(PdfPages, LookAsThePicturesOfTheSamePages) {
  const std::vector<Page> pages =
      render_support::pages_of(render_support::data_file(GetParam() + "/stream.pcl"));
  ASSERT_FALSE(pages.empty());
  std::string pdf;
  {
    render::PdfDocument document(
        [&pdf](const unsigned char* bytes, std::size_t size) {
          pdf.append(reinterpret_cast<const char*>(bytes), size);
          return true;
        },
        {"pages", "test", ""});
    for (const Page& page : pages) document.add(page);
    ASSERT_TRUE(document.finish());
  }
  const TempDir dir;
  dir.file("pages.pdf", pdf);
  const auto rasterised =
      support::run_tool(dir, "/usr/bin/pdftoppm", {"-r", "100", "-png", "pages.pdf", "page"});
  ASSERT_EQ(rasterised.status, 0) << rasterised.errors;

  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const Picture ours(cairo_image_surface_create_from_png(
        dir.host("page-" + std::to_string(p + 1) + ".png").c_str()));
    const Picture picture(drawn(pages[p]));
    ASSERT_TRUE(ours.loaded());
    ASSERT_EQ(ours.width(), picture.width());
    ASSERT_EQ(ours.height(), picture.height());
    // Strip by strip of about a text row (50 dots, 16 or 17 pixels): the same ink, within what
    // two rasterisers make of the same outlines (a strip that cuts through a row's glyphs makes
    // the most of their differences).
    for (int top = 0; top < picture.height(); top += 17) {
      const long want = picture.ink(top, top + 17);
      const long got = ours.ink(top, top + 17);
      EXPECT_NEAR(got, want, 20 + want / 4) << "pixel rows from " << top;
    }
    // The bands: the grey of a spot right of the text, in each band and between two.
    for (const render::Rect& band : pages[p].rects) {
      const int column =
          static_cast<int>((pages[p].format.logical_offset + band.x + band.width - 20) / 3);
      const int inside = static_cast<int>((band.y + 10) / 3);
      const int below = static_cast<int>((band.y + band.height + 10) / 3);
      EXPECT_NEAR(ours.grey(column, inside), picture.grey(column, inside), 6)
          << "band at " << band.y;
      EXPECT_LT(ours.grey(column, inside), 250) << "band at " << band.y;
      if (below < picture.height()) {
        EXPECT_EQ(ours.grey(column, below), picture.grey(column, below))
            << "below the band at " << band.y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, PdfPages, ::testing::Values("examples", "features"));

}  // namespace
