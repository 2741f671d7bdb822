#include "render/output/pdf_repeated_rows.h"

#include "render/drawing/page_drawing.h"
#include "render/output/pdf_page_content.h"
#include "render/output/pdf_syntax.h"

namespace render {
bool PdfRepeatedRows::append(const Page& page, PdfFonts& fonts, std::string& out) {
  if (page.glyphs.empty()) return false;
  Page first_row;
  first_row.format = page.format;
  const Glyph& start = page.glyphs.front();
  for (const Glyph& glyph : page.glyphs) {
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
  std::string dictionary = form_dictionary(width, length) + "/Resources ";
  append_reference(dictionary, resources_);
  file_.stream(object, dictionary, drawing_);
  current_ = last_;
  out += list_.drawing(list_.add(object));
  return true;
}

}  // namespace render
