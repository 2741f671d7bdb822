/*
 * Draws one page through a PageDrawing onto a cairo surface, whose encoded bytes go to the
 * caller's ByteWriter. A writer that returns false becomes a cairo write error, so both functions
 * learn of drawing and output failures alike from cairo's status.
 */
#include "render/output/image_page.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

namespace render {
namespace {

// cairo's write callback, handing the bytes to the ByteWriter that `closure` points to.
cairo_status_t write_through(void* closure, const unsigned char* data, unsigned int length) {
  const ByteWriter& writer = *static_cast<const ByteWriter*>(closure);
  return writer(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool write_png(PageDrawing& drawing, const Page& page, double dots_per_inch,
               const ByteWriter& writer) {
  // Page measures are in dots of 1/300 inch: a sheet 2550 dots wide at 100 dots per inch gives 850
  // pixels.
  const double scale = dots_per_inch / 300.0;
  const int width = static_cast<int>(std::lround(page.format.sheet_width * scale));
  const int height = static_cast<int>(std::lround(page.format.sheet_length * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  drawing.draw(cr, page, scale);
  // Read before the context is destroyed, as its error goes with it; a failed drawing writes no
  // PNG.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  const bool written = drawn && cairo_surface_write_to_png_stream(
                                    surface, write_through, const_cast<ByteWriter*>(&writer)) ==
                                    CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

bool write_svg(PageDrawing& drawing, const Page& page, const ByteWriter& writer) {
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(write_through, const_cast<ByteWriter*>(&writer),
                                          sheet_width_points(page), sheet_length_points(page));
  cairo_t* cr = cairo_create(surface);
  drawing.draw(cr, page, 72.0 / 300.0);
  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing makes cairo send what it still holds, so only the status read after it covers the
  // last bytes.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace render
