#pragma once

// The text of one page of a PDF, one text line a row. A row's characters go out as one string
// with a blank for every empty cell between them, and the blanks before its first character
// back to the page's left edge, so that a reader copies the row back as it was printed; only a
// move off the grid of cells is a positioning number.
#include <string>

#include "render/output/pdf_font.h"
#include "render/page.h"

namespace render {

// Appends the text of `page` to its content stream `out`, taking each character's code from
// `fonts`.
void append_page_text(const Page& page, PdfFonts& fonts, std::string& out);

}  // namespace render
