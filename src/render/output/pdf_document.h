#pragma once

// A PDF of pages added one at a time: each page is drawn, written out and forgotten, so the
// memory does not grow with the number of pages. The font is embedded once, as a subset.
#include <cairo.h>

#include <string>

#include "render/output/byte_writer.h"
#include "render/output/document_info.h"
#include "render/page.h"
#include "render/drawing/page_drawing.h"

namespace render {

class PdfDocument {
 public:
  PdfDocument(ByteWriter writer, const DocumentInfo& info);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void add(const Page& page);
  // An entry of the document's outline, at its top level after the entries before it, that
  // leads to the page added last.
  void outline_last_page(const std::string& title);
  // Writes the rest of the document; true when every byte was written. A document without a
  // page gets one blank page, so that it is still a valid PDF.
  bool finish();
  bool failed() const;
  long pages() const { return pages_; }

 private:
  ByteWriter writer_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PageDrawing drawing_;
  long pages_ = 0;
  bool finished_ = false;
  bool ok_ = true;
};

}  // namespace render
