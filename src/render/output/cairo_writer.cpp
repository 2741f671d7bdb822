/*
 * Passes each block of cairo's output to the ByteWriter behind `closure`, which must outlive the
 * surface, and reports a refused block as a write error.
 */
#include "render/output/cairo_writer.h"

namespace render {

cairo_status_t write_through(void* closure, const unsigned char* data, unsigned int length) {
  const ByteWriter& writer = *static_cast<const ByteWriter*>(closure);
  return writer(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace render
