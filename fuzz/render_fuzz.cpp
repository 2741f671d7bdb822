// The PCL interpreter on any bytes at all: no crash, every page within its caps, every mark on
// the page and finite, and the same pages whether the stream comes whole or in pieces (the
// first byte chooses the pieces), since a printer never sees where one write ended. Each page
// is also drawn, by one drawing kept for the whole run as prnbar-render keeps one for a whole
// stream, so that what the drawing holds on to shows up as the run's memory.
#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "render/output/listing_header.h"
#include "render/page_drawing.h"
#include "render/pcl/interpreter.h"

namespace {

// One number for a page's content, to compare two readings without keeping the pages.
std::uint64_t digest(const render::Page& page) {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](double value) {
    hash = (hash ^ static_cast<std::uint64_t>(std::llround(value * 16))) * 1099511628211ull;
  };
  mix(page.format.sheet_width);
  mix(page.format.logical_width);
  for (const render::Glyph& g : page.glyphs) {
    mix(g.x);
    mix(g.y);
    mix(g.code);
    mix(g.font.advance);
    mix(g.font.height);
  }
  for (const render::Rect& r : page.rects) {
    mix(r.x);
    mix(r.y);
    mix(r.width);
    mix(r.height);
    mix(static_cast<double>(r.fill));
    mix(r.level);
  }
  return hash;
}

void check(const render::Page& page) {
  FUZZ_CHECK(page.glyphs.size() + page.rects.size() <= render::Interpreter::max_page_items);
  const double width = page.format.logical_width;
  const double length = page.format.sheet_length;
  for (const render::Glyph& g : page.glyphs) {
    FUZZ_CHECK(std::isfinite(g.x) && std::isfinite(g.y));
    FUZZ_CHECK(g.x >= 0 && g.x < width && g.y >= 0 && g.y <= length);
    FUZZ_CHECK(g.code != 0 && g.font.advance > 0 && g.font.height > 0);
  }
  for (const render::Rect& r : page.rects) {
    FUZZ_CHECK(std::isfinite(r.x) && std::isfinite(r.y) && r.width > 0 && r.height > 0);
    FUZZ_CHECK(r.width <= 32767 && r.height <= 32767);
  }
}

// At a coarse resolution, so that drawing costs little beside the reading.
void draw(const render::Page& page) {
  static render::PageDrawing drawing;
  constexpr double scale = 10.0 / 300.0;
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(page.format.sheet_width * scale) + 1,
      static_cast<int>(page.format.sheet_length * scale) + 1);
  cairo_t* cr = cairo_create(surface);
  drawing.draw(cr, page, scale);
  FUZZ_CHECK(cairo_status(cr) == CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

std::vector<std::uint64_t> read(const std::uint8_t* data, std::size_t size, std::size_t piece,
                                bool drawn) {
  std::vector<std::uint64_t> pages;
  render::Interpreter interpreter(render::Paper::letter, [&](const render::Page& page) {
    check(page);
    // The reading of a page's header, which the outline follows, takes any page: a file's name
    // is what stands between the date and "Page:", its blanks only between its words.
    if (const auto file = render::file_starting_on(page))
      FUZZ_CHECK(!file->empty() && file->front() != ' ' && file->back() != ' ');
    pages.push_back(digest(page));
    if (drawn) draw(page);
  });
  for (std::size_t at = 0; at < size; at += piece)
    interpreter.feed(data + at, std::min(piece, size - at));
  interpreter.finish();
  FUZZ_CHECK(interpreter.pages() == static_cast<long>(pages.size()));
  return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 7;
  FUZZ_CHECK(read(data + 1, size - 1, size, true) == read(data + 1, size - 1, piece, false));
  return 0;
}
