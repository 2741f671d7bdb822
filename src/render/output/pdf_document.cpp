/*
 * Streams pages into one PDF through a single cairo surface and context kept for the whole
 * document. Each added page is drawn and closed at once, and an outline entry refers to the page
 * closed last, so it must follow the matching add. Once finished or failed, the document ignores
 * further pages and entries.
 */
#include "render/output/pdf_document.h"

#include <cairo-pdf.h>

#include <string>
#include <utility>

#include "render/output/cairo_writer.h"

namespace render {

// The surface keeps a pointer to `writer_`, not to the argument, so the writer lives as long as
// the document.
PdfDocument::PdfDocument(ByteWriter writer, const DocumentInfo& info)
    : writer_(std::move(writer)) {
  // Letter landscape until the first page gives its own size.
  surface_ = cairo_pdf_surface_create_for_stream(write_through, &writer_, 792, 612);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, info.creator.c_str());
  if (!info.created.empty())
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, info.created.c_str());
  cr_ = cairo_create(surface_);
}

// Finishing comes first because it still writes through the surface and `writer_`.
PdfDocument::~PdfDocument() {
  finish();
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool PdfDocument::failed() const {
  return !ok_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
         cairo_status(cr_) != CAIRO_STATUS_SUCCESS;
}

void PdfDocument::add(const Page& page) {
  if (finished_ || failed()) return;
  // The size has to be set before anything is drawn on the page.
  cairo_pdf_surface_set_size(surface_, sheet_width_points(page), sheet_length_points(page));
  drawing_.draw(cr_, page, 72.0 / 300.0);
  cairo_show_page(cr_);
  ++pages_;
}

void PdfDocument::outline_last_page(const std::string& title) {
  if (finished_ || failed() || pages_ == 0) return;
  // Cairo counts pages from 1, so the count after add is the number of the last page.
  const std::string destination = "page=" + std::to_string(pages_) + " pos=[0 0]";  // its top
  cairo_pdf_surface_add_outline(surface_, CAIRO_PDF_OUTLINE_ROOT, title.c_str(), destination.c_str(),
                                cairo_pdf_outline_flags_t{});
}

bool PdfDocument::finish() {
  if (finished_) return ok_;
  if (pages_ == 0 && !failed()) cairo_show_page(cr_);
  cairo_surface_finish(surface_);
  // The status is taken after the final write and kept, so a second call returns the same result.
  ok_ = !failed();
  finished_ = true;
  return ok_;
}

}  // namespace render
