#pragma once

// The bridge from cairo's write callback to a ByteWriter.
#include <cairo.h>

#include "render/output/byte_writer.h"

namespace render {

// For cairo_*_create_for_stream and cairo_surface_write_to_png_stream; `closure` is a ByteWriter.
cairo_status_t write_through(void* closure, const unsigned char* data, unsigned int length);

}  // namespace render
