#pragma once

// The filled rectangles of a page in a PDF. A listing's pages all carry the same bands, so a set
// of rectangles met before is drawn by one form, written once and shared by every page that
// has it; a document of many different sets draws the sets past the first few in place.
#include <string>
#include <vector>

#include "render/output/pdf_file.h"
#include "render/output/pdf_form_list.h"
#include "render/page.h"

namespace render {

class PdfBands {
 public:
  explicit PdfBands(PdfFile& file) : file_(file) {}

  // Appends to `out` the operators that draw the rectangles of `page`.
  void append(const Page& page, std::string& out);
  // The resources' /XObject dictionary entries of the forms written.
  std::string resource_entries() const { return list_.resource_entries(); }

 private:
  struct Form {
    std::vector<Rect> rects;
    double logical_offset;
    double sheet_length;
  };
  static constexpr std::size_t most_forms = 8;

  PdfFile& file_;
  std::vector<Form> forms_;  // in the order of the list
  PdfFormList list_{'B'};
  std::string drawing_;
};

}  // namespace render
