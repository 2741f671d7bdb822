/*
 * Writes content that recurs from page to page once, as a form, and has later pages draw it by
 * name. PdfBands does this for a page's whole set of rectangles, PdfRepeatedRows for the glyphs a
 * page opens with. Both compare the page with what they kept from earlier ones and append to the
 * page's content stream. New forms can join the lists at any page, so the resource entries are
 * complete only after the last one.
 */
#include "render/output/pdf_forms.h"

#include "render/drawing/page_drawing.h"
#include "render/output/pdf_page_content.h"
#include "render/output/pdf_syntax.h"

namespace render {

std::size_t PdfFormList::add(int object) {
  objects_.push_back(object);
  return objects_.size() - 1;
}

std::string PdfFormList::name(std::size_t index) const {
  return '/' + std::string(1, letter_) + std::to_string(index);
}

std::string PdfFormList::drawing(std::size_t index) const { return name(index) + " Do\n"; }

std::string PdfFormList::resource_entries() const {
  std::string entries;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    entries += name(i) + ' ';
    append_reference(entries, objects_[i]);
  }
  return entries;
}

namespace {

constexpr double points_per_dot = 72.0 / 300.0;

void append_rects(const Page& page, std::string& out) {
  const double sheet_length = sheet_length_points(page);
  // No grey is negative, so the first rectangle always sets its own; after that the operator is
  // written only when the grey changes.
  double grey = -1;
  // Shades lie under everything, as a printer's patterns let the marks below show through;
  // solid fills then cover what they cover, in order.
  for (const bool shades : {true, false}) {
    for (const Rect& rect : page.rects) {
      if ((rect.fill == Fill::shade || rect.fill == Fill::hatch) != shades) continue;
      if (grey_of(rect) != grey) {
        grey = grey_of(rect);
        append_number(out, grey);
        out += " g\n";
      }
      append_number(out, (page.format.logical_offset + rect.x) * points_per_dot);
      out.push_back(' ');
      // PDF measures upwards from the bottom of the sheet and the page downwards from its top, so
      // the corner given is the lower left. On a sheet 792 points long, a rectangle at y 300 and
      // 100 high starts at 792 - 400 * 0.24 = 696.
      append_number(out, sheet_length - (rect.y + rect.height) * points_per_dot);
      out.push_back(' ');
      append_number(out, rect.width * points_per_dot);
      out.push_back(' ');
      append_number(out, rect.height * points_per_dot);
      out += " re f\n";
    }
  }
}

}  // namespace

void PdfBands::append(const Page& page, std::string& out) {
  if (page.rects.empty()) return;
  const double sheet_length = sheet_length_points(page);
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    const Form& form = forms_[i];
    // The offset and the sheet length go into the coordinates, so equal rectangles alone would not
    // make the same drawing.
    if (form.rects == page.rects && form.logical_offset == page.format.logical_offset &&
        form.sheet_length == sheet_length) {
      out += list_.drawing(i);
      return;
    }
  }
  // Once the table is full, new sets are drawn in the page itself. The q and Q keep their grey
  // from carrying over into what the page draws next; a form needs no such pair, as Do restores
  // the state by itself.
  if (forms_.size() == most_forms) {
    out += "q\n";
    append_rects(page, out);
    out += "Q\n";
    return;
  }
  const int object = file_.reserve();
  drawing_.clear();
  append_rects(page, drawing_);
  file_.stream(object, form_dictionary(sheet_width_points(page), sheet_length), drawing_);
  // forms_ and list_ grow together, so an index found in one is valid in the other.
  forms_.push_back({page.rects, page.format.logical_offset, sheet_length});
  out += list_.drawing(list_.add(object));
}

// Returns true when a form now draws the opening glyphs, false when the page has to write them
// itself. If pages 1 to 3 open alike, page 1 returns false, page 2 writes the form and page 3
// reuses it.
bool PdfRepeatedRows::append(const Page& page, PdfFonts& fonts, std::string& out) {
  if (page.glyphs.empty()) return false;
  Page first_row;
  first_row.format = page.format;
  const Glyph& start = page.glyphs.front();
  for (const Glyph& glyph : page.glyphs) {
    // Only the unbroken run at the start counts: the first glyph at another height or in another
    // font ends it.
    if (glyph.y != start.y || !(glyph.font == start.font)) break;
    first_row.glyphs.push_back(glyph);
  }
  drawing_.clear();
  append_page_text(first_row, fonts, drawing_, FirstRow::copied_part);
  if (drawing_.empty()) return false;
  // A form covers one size of sheet.
  const double width = sheet_width_points(page), length = sheet_length_points(page);
  const auto same = [&](const Drawing& other) {
    return other.text == drawing_ && other.width == width && other.length == length;
  };
  // current_ is the form added last, hence the index size - 1. It stays usable after pages that
  // open differently.
  if (list_.size() > 0 && same(current_)) {
    out += list_.drawing(list_.size() - 1);
    return true;
  }
  // A start met on one page alone stays the page's own text; met again on the next page, it
  // becomes a form, which the pages after it use as long as they begin with the same.
  const bool repeated = same(last_);
  last_ = {drawing_, width, length};
  if (!repeated) return false;
  const int object = file_.reserve();
  // The text names fonts, so this form needs resources of its own, given by reference.
  std::string dictionary = form_dictionary(width, length) + "/Resources ";
  append_reference(dictionary, resources_);
  file_.stream(object, dictionary, drawing_);
  current_ = last_;
  out += list_.drawing(list_.add(object));
  return true;
}

}  // namespace render
