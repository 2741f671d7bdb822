#include "render/page.h"

#include <paper.h>
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "posix/environment.h"
#include "posix/host_file.h"

namespace render {
namespace {

constexpr double a4_long_dots = 297 / 25.4 * 300;  // 3507.9
constexpr double points_per_dot = 72.0 / 300.0;
constexpr double a4_short_points = 210 / 25.4 * 72;
constexpr double a4_long_points = 297 / 25.4 * 72;

bool series_size(const std::string& name, char series) {
  return name.size() >= 2 && name[0] == series &&
         name.find_first_not_of("0123456789", 1) == std::string::npos;
}

std::string lower_case(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// libpaper reads its settings file to the end of the first word, growing the word as it goes,
// and opens whatever the path names: a device gives it bytes without end, a FIFO blocks it.
// A settings file holds a paper name and perhaps comments, so anything larger is no setting.
constexpr off_t largest_settings_file = 64 << 10;

// The name the settings give, or empty when they give none. PAPERSIZE names the paper itself;
// without it libpaper reads the file PAPERCONF names, else its own settings file, which is only
// handed to it when it is a usable file.
std::string named_paper() {
  if (!posix::environment_variable("PAPERSIZE") &&
      !posix::small_readable_file(systempapersizefile(), largest_settings_file))
    return {};
  char* const named = systempapername();  // allocated for the caller; none when nothing is set
  std::string name = named ? named : "";
  std::free(named);
  return name;
}

}  // namespace

PageFormat page_format(Paper paper, Orientation orientation) {
  // Short and long side of the sheet, and the logical page's offset and width in each orientation.
  struct Figures {
    double short_side, long_side, portrait_offset, portrait_width, landscape_offset,
        landscape_width;
  };
  const Figures f = paper == Paper::a4
                        ? Figures{2480, 3508, 71, 2338, (a4_long_dots - 3180) / 2, 3180}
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
  const std::string lower = lower_case(name);
  if (lower == "letter") return Paper::letter;
  if (lower == "a4") return Paper::a4;
  return std::nullopt;
}

Paper paper_of_size_name(std::string_view name) {
  const std::string lower = lower_case(name);
  return series_size(lower, 'a') || series_size(lower, 'b') ? Paper::a4 : Paper::letter;
}

Paper machine_paper() {
  std::string name = named_paper();
  if (name.empty() && defaultpapername()) name = defaultpapername();
  return paper_of_size_name(name);
}

double grey_of(const Rect& rect) {
  switch (rect.fill) {
    case Fill::black: return 0;
    case Fill::white: return 1;
    case Fill::shade: return 1 - rect.level / 100.0;
    case Fill::hatch: return 0.8;
  }
  return 0;
}

// A4 is 210 by 297 mm, a little off whole dots; letter is whole dots.
double sheet_width_points(const Page& page) {
  if (page.format.paper == Paper::a4)
    return page.format.orientation == Orientation::landscape ? a4_long_points : a4_short_points;
  return page.format.sheet_width * points_per_dot;
}

double sheet_length_points(const Page& page) {
  if (page.format.paper == Paper::a4)
    return page.format.orientation == Orientation::landscape ? a4_short_points : a4_long_points;
  return page.format.sheet_length * points_per_dot;
}

}  // namespace render
