/*
 * Scans a short list whose entries are stamped from a rising clock when kept or found, so the
 * lowest stamp marks the font to give up.
 */
#include "render/drawing/scaled_font_cache.h"

#include <algorithm>

namespace render {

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

// Does not look for an existing `key`: call it after find() has returned null, or the key gets a
// second entry.
void ScaledFontCache::keep(const Key& key, cairo_scaled_font_t* font) {
  if (entries_.size() < capacity_) {
    entries_.push_back({key, font, ++clock_});
    return;
  }
  // Capacity is at least 1, so a full cache has an entry to replace.
  Entry& oldest = *std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.used < b.used; });
  cairo_scaled_font_destroy(oldest.font);
  oldest = {key, font, ++clock_};
}

}  // namespace render
