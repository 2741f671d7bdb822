#include "render/output/listing_header.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/drawing/utf8.h"

namespace render {
namespace {

// The words of the row that the page's first glyph stands on, left to right: glyphs whose cells
// touch make one word, a blank cell or more between them parts two.
std::vector<std::u32string> first_row_words(const Page& page) {
  std::vector<const Glyph*> row;
  for (const Glyph& glyph : page.glyphs)
    if (std::abs(glyph.y - page.glyphs.front().y) < 0.5) row.push_back(&glyph);
  std::stable_sort(row.begin(), row.end(), [](const Glyph* a, const Glyph* b) { return a->x < b->x; });
  std::vector<std::u32string> words;
  double word_end = 0;
  for (const Glyph* glyph : row) {
    if (words.empty() || glyph->x > word_end + glyph->font.advance / 2) words.emplace_back();
    words.back().push_back(glyph->code);
    word_end = glyph->x + glyph->font.advance;
  }
  return words;
}

bool is_date(const std::u32string& word) {  // MM-DD-YYYY
  if (word.size() != 10) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const bool hyphen = i == 2 || i == 5;
    if (hyphen ? word[i] != U'-' : (word[i] < U'0' || word[i] > U'9')) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> file_starting_on(const Page& page) {
  if (page.glyphs.empty()) return std::nullopt;
  const std::vector<std::u32string> words = first_row_words(page);
  if (words.size() != 4 || !is_date(words[0]) || words[2] != U"Page:" || words[3] != U"1")
    return std::nullopt;
  std::string name;
  for (const char32_t code : words[1]) append_utf8(name, code);
  return name;
}

}  // namespace render
