#include "render/output/listing_header.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "codepage/readable_text.h"

namespace render {
namespace {

// A word of a row, and how many blank cells stand before it.
struct Word {
  std::u32string text;
  long blanks_before = 0;
};

// The words of the row that the page's first glyph stands on, left to right: glyphs whose cells
// touch make one word, a blank cell or more between them parts two.
std::vector<Word> first_row_words(const Page& page) {
  std::vector<const Glyph*> row;
  for (const Glyph& glyph : page.glyphs)
    if (std::abs(glyph.y - page.glyphs.front().y) < 0.5) row.push_back(&glyph);
  std::stable_sort(row.begin(), row.end(),
                   [](const Glyph* a, const Glyph* b) { return a->x < b->x; });
  std::vector<Word> words;
  double word_end = 0;
  for (const Glyph* glyph : row) {
    if (words.empty() || glyph->x > word_end + glyph->font.advance / 2) {
      const long blanks =
          words.empty() ? 0 : std::lround((glyph->x - word_end) / glyph->font.advance);
      words.push_back({{}, blanks});
    }
    words.back().text.push_back(glyph->code);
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
  const std::vector<Word> words = first_row_words(page);
  const std::size_t n = words.size();
  if (n < 4 || !is_date(words[0].text) || words[n - 2].text != U"Page:" ||
      words[n - 1].text != U"1")
    return std::nullopt;
  // The name is all between the date and "Page:": a name given as it is may hold blanks
  // ("(standard input)"), which stand between its words as they were printed.
  std::string name;
  for (std::size_t i = 1; i + 2 < n; ++i) {
    if (i > 1) name.append(static_cast<std::size_t>(words[i].blanks_before), ' ');
    for (const char32_t code : words[i].text) codepage::append_utf8(name, code);
  }
  return name;
}

}  // namespace render
