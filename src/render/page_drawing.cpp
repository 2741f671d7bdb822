/*
 * Turns a page's rectangles and glyphs, placed in dots of 1/300 inch, into cairo calls, and can
 * send the result as PNG or SVG bytes to a caller's writer. draw() first sets the scale and
 * per-page state that the font look-ups read, then paints rectangles before glyphs. Glyphs go out
 * in runs of one font, each run needing a face, a scaled font from the small cache and glyph
 * indices remembered per face. Faces and scaled fonts outlive the page, so later pages drawn with
 * the same object can reuse them.
 */
#include "render/page_drawing.h"

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "codepage/readable_text.h"

namespace render {
namespace {

// 0.24 points to a dot, so a 12-point height is 12 / 0.24 = 50 dots.
constexpr double points_per_dot = 72.0 / 300.0;

// cairo's write callback, handing the bytes to the ByteWriter that `closure` points to.
cairo_status_t write_through(void* closure, const unsigned char* data, unsigned int length) {
  const ByteWriter& writer = *static_cast<const ByteWriter*>(closure);
  // A false from the writer becomes a cairo error, which is how write_png and write_svg learn that
  // output failed.
  return writer(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

ScaledFontCache::~ScaledFontCache() {
  for (const Entry& entry : entries_) cairo_scaled_font_destroy(entry.font);
}

cairo_scaled_font_t* ScaledFontCache::find(const Key& key) {
  for (Entry& entry : entries_)
    if (entry.key == key) {
      entry.used = ++clock_;
      return entry.font;
    }
  return nullptr;
}

// Does not look for an entry with the same key, so call it only after find() has returned null, as
// scaled_font does.
void ScaledFontCache::keep(const Key& key, cairo_scaled_font_t* font) {
  if (entries_.size() < capacity_) {
    entries_.push_back({key, font, ++clock_});
    return;
  }
  // The capacity is at least 1, so a full cache has an entry to give up. Each use takes a new
  // clock value, so the smallest one marks the font unused for longest.
  Entry& oldest = *std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.used < b.used; });
  cairo_scaled_font_destroy(oldest.font);
  oldest = {key, font, ++clock_};
}

// Owns one cairo face. Glyph indices belong to the face and not to a size, so one map serves every
// scaled font made from it.
struct PageDrawing::Face {
  cairo_font_face_t* face = nullptr;
  double advance_per_em = 0.6;  // the monospace advance, as a share of the font size
  std::unordered_map<char32_t, unsigned long> indices;
  ~Face() { cairo_font_face_destroy(face); }
};

// cairo goes first because its font caches still hold fontconfig objects, which must be released
// before fontconfig shuts down.
void release_shared_caches() {
  cairo_debug_reset_static_data();
  FcFini();
}

// Defined here, where Face is complete: the header only declares it, and destroying the
// unique_ptrs in faces_ needs the full type.
PageDrawing::PageDrawing() = default;
PageDrawing::~PageDrawing() = default;

PageDrawing::Face& PageDrawing::face(const FontCell& font) {
  // Bold adds 1 and italic adds 2, so bold italic lands in slot 3. Each face is made on first use
  // and its address then stays put, which lets the cache keys hold it as a pointer.
  const std::size_t slot = (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
  if (faces_.empty()) faces_.resize(4);
  if (!faces_[slot]) {
    auto made = std::make_unique<Face>();
    made->face = cairo_toy_font_face_create(
        listing_font_family, font.italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
        font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The advance of one character at size 1 fixes how wide to draw the font for a cell.
    cairo_matrix_t unit;
    cairo_matrix_init_identity(&unit);
    cairo_font_options_t* options = cairo_font_options_create();
    // With metrics hinting on, an advance of about 0.6 at size 1 would be rounded to a whole unit.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* probe = cairo_scaled_font_create(made->face, &unit, &unit, options);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(probe, "0", &extents);
    // A failed or empty measurement leaves the default 0.6, so scaled_font never divides by a
    // value near zero.
    if (extents.x_advance > 0.1) made->advance_per_em = extents.x_advance;
    cairo_scaled_font_destroy(probe);
    cairo_font_options_destroy(options);
    faces_[slot] = std::move(made);
  }
  return *faces_[slot];
}

// The cache owns the font returned, so callers must not destroy it, and must finish with it before
// asking for another size.
cairo_scaled_font_t* PageDrawing::scaled_font(Face& face, const FontCell& font) {
  const double scale = current_scale_;
  const ScaledFontCache::Key key{&face, font.advance, font.height, scale};
  if (cairo_scaled_font_t* kept = sizes_.find(key)) return kept;
  // In dots: as wide as the cell, as high as the point size.
  cairo_matrix_t matrix;
  // Width and height scale separately: an advance of 30 dots with a 0.6 share gives 30 / 0.6 = 50
  // across, and 12 points give 50 down, so the glyphs keep their proportions.
  cairo_matrix_init_scale(&matrix, font.advance / face.advance_per_em,
                          font.height / points_per_dot);
  cairo_matrix_t ctm;
  // Must match the scale that draw() puts on the context, as cairo expects a scaled font to be
  // made for the matrix it is used under.
  cairo_matrix_init_scale(&ctm, scale, scale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* made = cairo_scaled_font_create(face.face, &matrix, &ctm, options);
  cairo_font_options_destroy(options);
  sizes_.keep(key, made);
  return made;
}

unsigned long PageDrawing::glyph_index(Face& face, cairo_scaled_font_t* font, char32_t code) {
  const auto known = face.indices.find(code);
  if (known != face.indices.end()) return known->second;
  std::vector<char> utf8;
  codepage::append_utf8(utf8, code);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long index = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       &glyphs, &count, nullptr, nullptr,
                                       nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0)
    index = glyphs[0].index;
  cairo_glyph_free(glyphs);
  // A failed conversion is remembered too, as index 0, and is not tried again for this face.
  face.indices.emplace(code, index);
  return index;
}

bool PageDrawing::as_text(Face& face, const FontCell& font) {
  const ScaledFontCache::Key key{&face, font.advance, font.height, current_scale_};
  if (!recorded_ || std::find(page_sizes_.begin(), page_sizes_.end(), key) != page_sizes_.end())
    return true;
  // With 32 sizes already on the page, a 33rd is refused, while runs in any of the first 32 still
  // go out as text.
  if (page_sizes_.size() == text_sizes_per_page) return false;
  page_sizes_.push_back(key);
  return true;
}

void PageDrawing::draw(cairo_t* cr, const Page& page, double scale) {
  cairo_save(cr);
  current_scale_ = scale;
  // A picture is drawn as the glyphs come and keeps nothing; a PDF or SVG page is recorded until
  // it ends, every font of its text with it.
  recorded_ = cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE;
  page_sizes_.clear();
  cairo_scale(cr, scale, scale);
  // Comes after the scaling, so the offset is in dots: 75 dots at 0.24 move the origin 18 points
  // right.
  cairo_translate(cr, page.format.logical_offset, 0);
  draw_rects(cr, page);
  draw_glyphs(cr, page);
  cairo_restore(cr);
}

void PageDrawing::draw_rects(cairo_t* cr, const Page& page) {
  // Shades lie under everything, as a printer's patterns let the marks below show through;
  // solid fills then cover what they cover, in order.
  for (const bool shades : {true, false}) {
    for (const Rect& rect : page.rects) {
      // The first pass takes shades and hatches, the second black and white, so a white rectangle
      // also hides a shade listed after it.
      if ((rect.fill == Fill::shade || rect.fill == Fill::hatch) != shades) continue;
      const double grey = grey_of(rect);
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
      cairo_fill(cr);
    }
  }
}

void PageDrawing::draw_glyphs(cairo_t* cr, const Page& page) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  const std::vector<Glyph>& all = page.glyphs;
  for (std::size_t start = 0; start < all.size();) {
    // One run: the glyphs that follow in one font, rows and all; cairo is quicker with a few long
    // runs than with one a row.
    std::size_t end = start + 1;
    while (end < all.size() && all[end].font == all[start].font) ++end;
    Face& run_face = face(all[start].font);
    cairo_scaled_font_t* font = scaled_font(run_face, all[start].font);
    glyphs_.clear();
    clusters_.clear();
    utf8_.clear();
    for (std::size_t i = start; i < end; ++i) {
      glyphs_.push_back({glyph_index(run_face, font, all[i].code), all[i].x, all[i].y});
      // One cluster per glyph, tying it to the UTF-8 bytes of its character; this is what lets
      // text be copied out of a PDF.
      clusters_.push_back({codepage::append_utf8(utf8_, all[i].code), 1});
    }
    cairo_set_scaled_font(cr, font);
    if (as_text(run_face, all[start].font)) {
      cairo_show_text_glyphs(cr, utf8_.data(), static_cast<int>(utf8_.size()), glyphs_.data(),
                             static_cast<int>(glyphs_.size()), clusters_.data(),
                             static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
    } else {
      // Every outline joins one path, filled once: the page keeps a single fill.
      cairo_glyph_path(cr, glyphs_.data(), static_cast<int>(glyphs_.size()));
    }
    start = end;
  }
  // Paints the outlines gathered from all runs; showing text leaves the current path alone, so
  // text runs in between do not disturb it.
  cairo_fill(cr);
}

bool write_png(PageDrawing& drawing, const Page& page, double dots_per_inch,
               const ByteWriter& writer) {
  const double scale = dots_per_inch / 300.0;
  // A letter sheet at 100 dots per inch is 2550 / 3 = 850 pixels wide and 1100 high.
  const int width = static_cast<int>(std::lround(page.format.sheet_width * scale));
  const int height = static_cast<int>(std::lround(page.format.sheet_length * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // A new image surface starts out black in this format, so the sheet is painted white first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  drawing.draw(cr, page, scale);
  // Read before the context is destroyed, since the context holds the drawing error. After a
  // failed drawing the writer receives nothing.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  const bool written = drawn && cairo_surface_write_to_png_stream(
                                    surface, write_through, const_cast<ByteWriter*>(&writer)) ==
                                    CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

bool write_svg(PageDrawing& drawing, const Page& page, const ByteWriter& writer) {
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(write_through, const_cast<ByteWriter*>(&writer),
                                          sheet_width_points(page), sheet_length_points(page));
  cairo_t* cr = cairo_create(surface);
  drawing.draw(cr, page, 72.0 / 300.0);
  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing writes out whatever is still pending, so the writer must live until here and the
  // status is read only afterwards.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace render
