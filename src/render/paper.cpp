/*
 * Gives the sheet and logical page measures of a paper in dots, and finds a paper by numeric code
 * or by name, with an empty result for anything else.
 */
#include "render/paper.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace render {

PageFormat page_format(Paper paper, Orientation orientation) {
  // Short and long side of the sheet, and the logical page's offset and width in each orientation.
  struct Figures {
    double short_side, long_side, portrait_offset, portrait_width, landscape_offset,
        landscape_width;
  };
  // The logical page is centred across the sheet: 75 + 2400 + 75 = 2550 for letter upright, 59 +
  // 3390 + 59 = 3508 for A4 landscape.
  const Figures f = paper == Paper::a4 ? Figures{2480, 3508, 71, 2338, 59, 3390}
                                       : Figures{2550, 3300, 75, 2400, 60, 3180};
  if (orientation == Orientation::landscape)
    return {paper, orientation, f.long_side, f.short_side, f.landscape_offset, f.landscape_width};
  return {paper, orientation, f.short_side, f.long_side, f.portrait_offset, f.portrait_width};
}

std::optional<Paper> paper_of_page_size(int code) {
  if (code == 2) return Paper::letter;
  if (code == 26) return Paper::a4;
  return std::nullopt;
}

std::optional<Paper> paper_named(std::string_view name) {
  std::string lower(name);
  // Case is ignored but the rest must match exactly. The unsigned char parameter matters, as
  // tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "letter") return Paper::letter;
  if (lower == "a4") return Paper::a4;
  return std::nullopt;
}

}  // namespace render
