#include "render/output/pdf_page_content.h"

#include <algorithm>
#include <cmath>

#include "render/output/pdf_syntax.h"

namespace render {
namespace {

constexpr double points_per_dot = 72.0 / 300.0;
constexpr double on_grid = 0.01;    // dots: a glyph this close to a cell's start stands in it
constexpr long most_blanks = 1000;  // a wider gap is a move, not blanks

// The number of whole cells in `distance`, or -1 when it is no whole number of them.
long whole_cells(double distance, double cell) {
  const double cells = std::round(distance / cell);
  if (cells < 0 || cells > most_blanks || std::abs(distance - cells * cell) > on_grid) return -1;
  return static_cast<long>(cells);
}

void append_rects(const Page& page, std::string& out) {
  const double sheet_length = sheet_length_points(page);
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
}

}  // namespace

void append_page_text(const Page& page, PdfFonts& fonts, std::string& out, FirstRow first_row) {
  const double sheet_length = sheet_length_points(page);
  const std::vector<Glyph>& glyphs = page.glyphs;
  if (glyphs.empty()) return;
  const std::size_t text_start = out.size();
  out += "BT ";
  const FontCell* current = nullptr;
  double line_x = 0, line_y = 0;  // where the text line before starts, in points
  double text_units_per_dot = 0;  // thousandths of the text space in one dot along the row
  std::string move, last_move;    // the move to this row and to the row before
  std::string line_move;          // the move the leading stands for
  std::string row;                // the codes of the row being written
  std::u32string text;            // and its characters
  struct Move {
    std::size_t at;  // before this code of the row
    double by;       // in thousandths of the text space, as a text array has it
  };
  std::vector<Move> moves;
  for (std::size_t i = 0; i < glyphs.size();) {
    const bool first_of_page = i == 0;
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
      out += " Tz ";
      current = &glyphs[i].font;
      text_units_per_dot = 1000 * points_per_dot / (cell.height * scaling / 100);
    }
    const unsigned char blank = font.code_for(U' ');
    const double y = glyphs[i].y;
    const long leading = whole_cells(glyphs[i].x, advance);
    double pen = leading > 0 ? glyphs[i].x - leading * advance : glyphs[i].x;
    double x_points = (page.format.logical_offset + pen) * points_per_dot;
    const double y_points = sheet_length - y * points_per_dot;

    bool spaced = leading > 0;  // blanks a reader may fold: before the text, or two together
    bool plain = true;          // every code is the character itself (ASCII)
    // The codes from the character before the first such blanks to the end of the last.
    std::size_t spaced_from = 0, spaced_end = 0;
    row.clear();
    text.clear();
    moves.clear();
    for (; i < glyphs.size() && glyphs[i].y == y && glyphs[i].font == cell; ++i) {
      const double gap = glyphs[i].x - pen;
      const long blanks = std::abs(gap) <= on_grid ? 0 : whole_cells(gap, advance);
      if (blanks > 0) {
        if (blanks > 1 || row.empty()) {
          if (spaced_end == 0) spaced_from = row.empty() ? 0 : row.size() - 1;
          spaced_end = row.size() + static_cast<std::size_t>(blanks);
        }
        row.append(static_cast<std::size_t>(blanks), static_cast<char>(blank));
        text.append(static_cast<std::size_t>(blanks), U' ');
        spaced = spaced || blanks > 1;
      } else if (blanks < 0) {
        moves.push_back({row.size(), -gap * text_units_per_dot});
      }
      const unsigned char code = font.code_for(glyphs[i].code);
      row.push_back(static_cast<char>(code));
      text.push_back(glyphs[i].code);
      plain = plain && glyphs[i].code == code;
      pen = glyphs[i].x + advance;
    }
    plain = plain && blank == ' ';
    // Some readers fold runs of blanks into one; the row's own text from the character before
    // its first run to the end of its last goes with it for them, and the rest of the row is
    // shown around it. A row with moves off the grid carries its whole text. Of an ASCII row
    // the copy is the very string shown.
    std::size_t from = spaced && moves.empty() ? spaced_from : 0;
    std::size_t to = !spaced ? 0 : moves.empty() ? spaced_end : row.size();
    if (first_of_page && first_row != FirstRow::whole) {
      if (first_row == FirstRow::copied_part) {
        // The row up to the end of its copy, and nothing after it.
        if (to == 0) {
          out.resize(text_start);
          return;
        }
        row.resize(to);
      } else {
        // What a form drew comes first; the text goes on from the end of it.
        if (to == row.size()) continue;
        row.erase(0, to);
        x_points += static_cast<double>(to) * advance * points_per_dot;
        spaced = false;
        from = to = 0;
      }
    }

    // A move straight down made twice in a row becomes the leading (TD), and a later move by
    // the same amount is the next line's operator alone (' or T*).
    last_move.swap(move);
    move.clear();
    append_number(move, x_points - line_x);
    move.push_back(' ');
    append_number(move, y_points - line_y);
    const bool next_line = !line_move.empty() && move == line_move;
    if (!next_line) {
      out += move;
      if (move == last_move && move.starts_with("0 -")) {
        line_move = move;
        out += " TD ";
      } else {
        out += " Td ";
      }
    }
    line_x = x_points;
    line_y = y_points;

    if (next_line && !moves.empty()) out += "T* ";
    bool first = true;  // the first string shown starts the next line
    auto show = [&](std::string_view codes) {
      append_literal(out, codes);
      out += first && next_line ? "' " : "Tj ";
      first = false;
    };
    if (moves.empty() && from > 0) show(std::string_view(row).substr(0, from));
    std::size_t literal_start = 0, literal_end = 0;
    if (spaced) {
      out += "/Span<</ActualText";
      literal_start = out.size();
      if (plain)
        append_literal(out, std::string_view(row).substr(from, to - from));
      else
        append_text_string(out, std::u32string_view(text).substr(from, to - from));
      literal_end = out.size();
      out += ">>BDC ";
    }
    if (moves.empty()) {
      if (spaced && plain) {
        out.append(out, literal_start, literal_end - literal_start);
        out += first && next_line ? "' " : "Tj ";
        first = false;
      } else if (spaced) {
        show(std::string_view(row).substr(from, to - from));
      }
      if (spaced) out += "EMC ";
      if (to < row.size()) show(std::string_view(row).substr(to));
    } else {
      out.push_back('[');
      std::size_t at = 0;
      for (const Move& move : moves) {
        append_literal(out, std::string_view(row).substr(at, move.at - at));
        append_number(out, move.by);
        at = move.at;
      }
      append_literal(out, std::string_view(row).substr(at));
      out += "]TJ ";
      if (spaced) out += "EMC ";
    }
    if (first_row == FirstRow::copied_part) break;
  }
  out += "ET\n";
}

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

void PdfBands::append(const Page& page, std::string& out) {
  if (page.rects.empty()) return;
  const double sheet_length = sheet_length_points(page);
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    const Form& form = forms_[i];
    if (form.rects == page.rects && form.logical_offset == page.format.logical_offset &&
        form.sheet_length == sheet_length) {
      out += list_.drawing(i);
      return;
    }
  }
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
  forms_.push_back({page.rects, page.format.logical_offset, sheet_length});
  out += list_.drawing(list_.add(object));
}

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
