#include "render/output/pdf_page_content.h"

#include <algorithm>
#include <cmath>

#include "render/drawing/page_drawing.h"
#include "render/output/pdf_syntax.h"

namespace render {
namespace {

constexpr double points_per_dot = 72.0 / 300.0;
constexpr double on_grid = 0.01;    // dots: a glyph this close to a cell's start stands in it
constexpr long most_blanks = 1000;  // a wider gap is a move, not blanks

void append_rects(const Page& page, double sheet_length, std::string& out) {
  if (page.rects.empty()) return;
  out += "q\n";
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
      append_number(out, sheet_length - (rect.y + rect.height) * points_per_dot);
      out.push_back(' ');
      append_number(out, rect.width * points_per_dot);
      out.push_back(' ');
      append_number(out, rect.height * points_per_dot);
      out += " re f\n";
    }
  }
  out += "Q\n";
}

// The number of whole cells in `distance`, or -1 when it is no whole number of them.
long whole_cells(double distance, double cell) {
  const double cells = std::round(distance / cell);
  if (cells < 0 || cells > most_blanks || std::abs(distance - cells * cell) > on_grid) return -1;
  return static_cast<long>(cells);
}

}  // namespace

void append_page_content(const Page& page, PdfFonts& fonts, std::string& out) {
  const double sheet_length = sheet_length_points(page);
  append_rects(page, sheet_length, out);
  const std::vector<Glyph>& glyphs = page.glyphs;
  if (glyphs.empty()) return;
  out += "BT\n";
  const FontCell* current = nullptr;
  double line_x = 0, line_y = 0;  // where the text line before starts, in points
  double text_units_per_dot = 0;  // thousandths of the text space in one dot along the row
  std::string row;
  std::u32string text;
  for (std::size_t i = 0; i < glyphs.size();) {
    const FontCell& cell = glyphs[i].font;
    PdfFont& font = fonts.of(cell);
    const double advance = std::max(cell.advance, 0.01);
    if (current == nullptr || !(*current == cell)) {
      // As wide as the cell, as high as the point size.
      const double scaling = 100 * advance * points_per_dot / (font.advance_per_em() * cell.height);
      out.push_back('/');
      out += font.resource_name();
      out.push_back(' ');
      append_number(out, cell.height);
      out += " Tf ";
      append_number(out, scaling);
      out += " Tz\n";
      current = &glyphs[i].font;
      text_units_per_dot = 1000 * points_per_dot / (cell.height * scaling / 100);
    }
    const unsigned char blank = font.code_for(U' ');
    const double y = glyphs[i].y;
    const long leading = whole_cells(glyphs[i].x, advance);
    double pen = leading > 0 ? glyphs[i].x - leading * advance : glyphs[i].x;
    const double x_points = (page.format.logical_offset + pen) * points_per_dot;
    const double y_points = sheet_length - y * points_per_dot;
    append_number(out, x_points - line_x);
    out.push_back(' ');
    append_number(out, y_points - line_y);
    out += " Td\n";
    line_x = x_points;
    line_y = y_points;

    bool moved = false;  // the row holds a positioning number, so it is an array
    bool spaced = leading > 0;  // blanks a reader may fold: before the text, or two together
    row.clear();
    text.clear();
    const std::size_t marked = out.size();
    const std::size_t start = out.size();
    out += "[(";
    for (; i < glyphs.size() && glyphs[i].y == y && glyphs[i].font == cell; ++i) {
      const double gap = glyphs[i].x - pen;
      const long blanks = std::abs(gap) <= on_grid ? 0 : whole_cells(gap, advance);
      if (blanks > 0) {
        row.append(static_cast<std::size_t>(blanks), static_cast<char>(blank));
        text.append(static_cast<std::size_t>(blanks), U' ');
        spaced = spaced || blanks > 1;
      } else if (blanks < 0) {
        out.pop_back();
        append_literal(out, row);
        row.clear();
        append_number(out, -gap * text_units_per_dot);
        out.push_back('(');
        moved = true;
      }
      row.push_back(static_cast<char>(font.code_for(glyphs[i].code)));
      text.push_back(glyphs[i].code);
      pen = glyphs[i].x + advance;
    }
    out.pop_back();
    append_literal(out, row);
    if (moved) {
      out += "]TJ\n";
    } else {
      out.erase(start, 1);  // a plain string needs no array
      out += "Tj\n";
    }
    if (spaced) {
      // Some readers fold runs of blanks into one; the row's own text, blanks and all, goes with
      // it for them.
      std::string span = "/Span<</ActualText";
      append_text_string(span, text);
      span += ">>BDC\n";
      out.insert(marked, span);
      out += "EMC\n";
    }
  }
  out += "ET\n";
}

}  // namespace render
