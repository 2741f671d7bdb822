#pragma once

// The start of a page's first row when the page before began with the same: a listing's
// header, whose date and file name stay from page to page while its page number goes on. That
// part is drawn by one form, written once and shared by the pages that have it; only the rest
// of the row is each page's own text.
#include <string>

#include "render/output/pdf_file.h"
#include "render/output/pdf_font.h"
#include "render/output/pdf_forms.h"
#include "render/page.h"

namespace render {

class PdfRepeatedRows {
 public:
  // The forms name their fonts from `resources`, the object of the pages' resources.
  PdfRepeatedRows(PdfFile& file, int resources) : file_(file), resources_(resources) {}

  // Appends to `out` the operators that draw the start of the first row of `page` when a form
  // has it, and then true: the page's own text leaves that part out. Every character of the
  // page must have its code in `fonts`.
  bool append(const Page& page, PdfFonts& fonts, std::string& out);
  // The resources' /XObject dictionary entries of the forms written.
  std::string resource_entries() const { return list_.resource_entries(); }

 private:
  struct Drawing {
    std::string text;
    double width = 0, length = 0;  // of the sheet
  };

  PdfFile& file_;
  int resources_;
  PdfFormList list_{'H'};
  Drawing current_;  // of the form written last
  Drawing last_;     // of the page before
  std::string drawing_;
};

}  // namespace render
