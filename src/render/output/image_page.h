#pragma once

// One page as a picture: a PNG at a chosen resolution, or an SVG.
#include "render/drawing/page_drawing.h"
#include "render/output/byte_writer.h"
#include "render/page.h"

namespace render {

// The page on white at `dots_per_inch`, as it lies (a landscape page is wider than high).
bool write_png(PageDrawing& drawing, const Page& page, double dots_per_inch,
               const ByteWriter& writer);

bool write_svg(PageDrawing& drawing, const Page& page, const ByteWriter& writer);

}  // namespace render
