#pragma once

// The few scaled fonts drawn with lately, kept for the next run of glyphs in the same size. The
// one used longest ago gives way to a new one, so a stream that changes the size at every
// character holds no more than the capacity, and each look-up is a short scan.
#include <cairo.h>

#include <cstddef>
#include <vector>

namespace render {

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

}  // namespace render
