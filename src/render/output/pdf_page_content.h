#pragma once

// The text of one page of a PDF, one text line a row. A row's characters go out as one string
// with a blank for every empty cell between them, and the blanks before its first character
// back to the page's left edge, so that a reader copies the row back as it was printed; only a
// move off the grid of cells is a positioning number.
#include <string>

#include "render/output/pdf_font.h"
#include "render/page.h"

namespace render {

// How much of a page's first row its text holds: all of it, or only the part that carries its
// text a second time (from the start of the row to the end of its last run of blanks), or all
// but that part, which a form then draws.
enum class FirstRow { whole, copied_part, after_copied_part };

// Appends the text of `page` to its content stream `out`, taking each character's code from
// `fonts`. Of the copied part alone, a first row without one gives nothing; every other row
// of the page is left out.
void append_page_text(const Page& page, PdfFonts& fonts, std::string& out,
                      FirstRow first_row = FirstRow::whole);

}  // namespace render
