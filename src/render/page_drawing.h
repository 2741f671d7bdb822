#pragma once

// Draws pages on cairo: the shaded and filled rectangles, then every glyph in a monospace font
// (DejaVu Sans Mono, which has every PC-8 glyph) scaled to the glyph's cell and point size, as
// real text with its Unicode code points; and a page written out as a PNG or an SVG picture.
#include <cairo.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/output/byte_writer.h"
#include "render/page.h"

namespace render {

// The few scaled fonts drawn with lately, kept for the next run of glyphs in the same size. The
// one used longest ago gives way to a new one, so a stream that changes the size at every
// character holds no more than the capacity, and each look-up is a short scan.
class ScaledFontCache {
 public:
  struct Key {
    const void* face;  // which face (regular, bold...) the size is of
    double advance;    // dots from one character to the next
    double height;     // points
    double scale;      // device units per dot
    bool operator==(const Key&) const = default;
  };

  explicit ScaledFontCache(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}
  ~ScaledFontCache();
  ScaledFontCache(const ScaledFontCache&) = delete;
  ScaledFontCache& operator=(const ScaledFontCache&) = delete;

  // The font kept for `key`, now the most recently used, or null.
  cairo_scaled_font_t* find(const Key& key);
  // Keeps `font` for `key`, taking over the caller's reference; the least recently used font
  // is released when the cache is full. `font` stays valid at least until the next keep().
  void keep(const Key& key, cairo_scaled_font_t* font);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Key key;
    cairo_scaled_font_t* font;
    unsigned long long used;
  };
  std::size_t capacity_;
  std::vector<Entry> entries_;
  unsigned long long clock_ = 0;
};

// Frees what cairo and fontconfig keep for the whole process (fonts found, caches), once no
// drawing is alive, so that a finished job holds nothing and leak checkers see nothing.
void release_shared_caches();

class PageDrawing {
 public:
  PageDrawing();
  ~PageDrawing();
  PageDrawing(const PageDrawing&) = delete;
  PageDrawing& operator=(const PageDrawing&) = delete;

  // Draws `page` on `cr`, whose user space is the sheet in points, scaled by `scale`.
  void draw(cairo_t* cr, const Page& page, double scale);

 private:
  struct Face;
  Face& face(const FontCell& font);
  cairo_scaled_font_t* scaled_font(Face& face, const FontCell& font);
  bool as_text(Face& face, const FontCell& font);
  unsigned long glyph_index(Face& face, cairo_scaled_font_t* font, char32_t code);
  void draw_rects(cairo_t* cr, const Page& page);
  void draw_glyphs(cairo_t* cr, const Page& page);

  std::vector<std::unique_ptr<Face>> faces_;  // regular, bold, italic, bold italic
  // A listing draws in a handful of sizes; a stream that asks for a new size at every character
  // must not keep a font for each.
  ScaledFontCache sizes_{16};
  // The sizes drawn as text on the page being drawn. A PDF or SVG page keeps every font its text
  // is in until the page ends, so past a few dozen sizes such a page draws its characters in
  // outline, all in one path, which keeps no font: they look the same but are not text.
  static constexpr std::size_t text_sizes_per_page = 32;
  std::vector<ScaledFontCache::Key> page_sizes_;
  bool recorded_ = false;  // the page is recorded until it ends (PDF, SVG), not drawn at once
  // Reused between runs of glyphs, so drawing a page allocates nothing once warm.
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::vector<char> utf8_;
  double current_scale_ = 1;
};

// One page as a picture. A PNG: the page on white at `dots_per_inch`, as it lies (a landscape
// page is wider than high).
bool write_png(PageDrawing& drawing, const Page& page, double dots_per_inch,
               const ByteWriter& writer);

// An SVG of the sheet in points.
bool write_svg(PageDrawing& drawing, const Page& page, const ByteWriter& writer);

}  // namespace render
