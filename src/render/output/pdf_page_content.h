#pragma once

// What the content stream of a PDF page draws: its text, one text line a row, and the forms
// that draw what the pages share, each written once and drawn by every page that has it.
// A row's characters go out as one string with a blank for every empty cell between them, and
// the blanks before its first character back to the page's left edge, so that a reader copies
// the row back as it was printed; only a move off the grid of cells is a positioning number.
// The forms are named in the document's resources by a letter and their number in the order
// written.
#include <string>
#include <vector>

#include "render/output/pdf_file.h"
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

// The forms of one kind, by their letter: /B0, /B1... for the bands, /H0... for the starts of
// rows.
class PdfFormList {
 public:
  explicit PdfFormList(char letter) : letter_(letter) {}

  std::size_t size() const { return objects_.size(); }
  // Adds the form written as `object`; returns its number.
  std::size_t add(int object);
  // The operator that draws form `index` where the content stream is: /B0 Do.
  std::string drawing(std::size_t index) const;
  // The resources' /XObject dictionary entries of the forms.
  std::string resource_entries() const;

 private:
  std::string name(std::size_t index) const;

  char letter_;
  std::vector<int> objects_;
};

// The filled rectangles of a page in a PDF. A listing's pages all carry the same bands, so a set
// of rectangles met before is drawn by one form, written once and shared by every page that
// has it; a document of many different sets draws the sets past the first few in place.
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

// The start of a page's first row when the page before began with the same: a listing's
// header, whose date and file name stay from page to page while its page number goes on. That
// part is drawn by one form, written once and shared by the pages that have it; only the rest
// of the row is each page's own text.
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
