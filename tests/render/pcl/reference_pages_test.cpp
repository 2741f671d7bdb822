// Our pages against what a real PCL 5 interpreter printed from the same streams: the same
// number of pages, the same glyphs at the same places (within 4 dots), the same bands.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "render/render_support.h"

namespace {

using render::Page;
using render_support::data_file;
using render_support::data_path;
using render_support::pages_of;

constexpr double tolerance = 4;  // dots

struct PrintedGlyph {
  int page;
  double x, y;
  char32_t code;
};

// The interpreter names two glyphs by their PC-8 look: 7Eh the small tilde U+02DC and FEh the
// small square U+25AA. Our pages carry the text a reader wants of them, the ASCII tilde and code
// page 437's black square; the places are compared all the same.
char32_t text_of(char32_t printed) {
  if (printed == U'\u02DC') return U'~';
  if (printed == U'\u25AA') return U'\u25A0';
  return printed;
}

std::vector<PrintedGlyph> printed_glyphs(const std::string& folder) {
  std::istringstream in(data_file(folder + "/chars.tsv"));
  std::string line;
  std::getline(in, line);  // the column names
  std::vector<PrintedGlyph> glyphs;
  while (std::getline(in, line)) {
    PrintedGlyph glyph{};
    unsigned code = 0;
    if (std::sscanf(line.c_str(), "%d\t%lf\t%lf\tU+%x", &glyph.page, &glyph.x, &glyph.y, &code) ==
        4) {
      glyph.code = text_of(code);
      glyphs.push_back(glyph);
    }
  }
  return glyphs;
}

int printed_page_count(const std::string& folder) {
  int count = 0;
  char name[32];
  for (;; ++count) {
    std::snprintf(name, sizeof name, "/page-%03d.png", count + 1);
    if (!std::filesystem::exists(data_path(folder + name))) return count;
  }
}

std::string describe(const render::Glyph& g) {
  char text[64];
  std::snprintf(text, sizeof text, "U+%04X at %.1f,%.1f", static_cast<unsigned>(g.code), g.x, g.y);
  return text;
}

class ReferencePages : public ::testing::TestWithParam<std::string> {
 protected:
  std::vector<Page> pages = pages_of(data_file(GetParam() + "/stream.pcl"));
};

TEST_P(ReferencePages, SameNumberOfPages) {
  EXPECT_EQ(static_cast<int>(pages.size()), printed_page_count(GetParam()));
}

TEST_P(ReferencePages, SameGlyphsAtTheSamePlaces) {
  const std::vector<PrintedGlyph> printed = printed_glyphs(GetParam());
  ASSERT_FALSE(printed.empty());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<render::Glyph> ours = pages[p].glyphs;
    int missing = 0;
    for (const PrintedGlyph& want : printed) {
      if (want.page != static_cast<int>(p) + 1) continue;
      const auto match = std::find_if(ours.begin(), ours.end(), [&](const render::Glyph& g) {
        return g.code == want.code && std::abs(g.x - want.x) <= tolerance &&
               std::abs(g.y - want.y) <= tolerance;
      });
      if (match == ours.end()) {
        if (++missing <= 5)
          ADD_FAILURE() << "page " << p + 1 << ": no U+" << std::hex
                        << static_cast<unsigned>(want.code) << std::dec << " near " << want.x << ","
                        << want.y;
      } else {
        ours.erase(match);
      }
    }
    EXPECT_EQ(missing, 0) << "page " << p + 1;
    EXPECT_TRUE(ours.empty()) << "page " << p + 1 << " has " << ours.size()
                              << " glyphs the printer did not print, first "
                              << (ours.empty() ? "" : describe(ours.front()));
  }
}

// The printed picture: 100 dots per inch, the landscape page turned so that its top edge runs
// down the left side. `dark(x, y)` looks at landscape dot x (from the logical page) and y.
class PrintedPicture {
 public:
  explicit PrintedPicture(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~PrintedPicture() { cairo_surface_destroy(surface_); }
  bool loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  bool dark(double x, double y) const {
    const int column = static_cast<int>(y / 3);
    const int row = 1100 - 1 - static_cast<int>((x + 60) / 3);
    if (column < 0 || column >= 850 || row < 0 || row >= 1100) return false;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const auto pixel = reinterpret_cast<const std::uint32_t*>(data + row * stride)[column];
    return (pixel & 0xff) < 128;
  }

 private:
  cairo_surface_t* surface_;
};

// A shaded band's dot screen (a dot every 12 dots each way) reaches every tenth of the band's
// width within a few dot rows of `y`; text, even a long row, leaves gaps.
bool screened(const PrintedPicture& picture, double y) {
  for (int segment = 0; segment < 10; ++segment) {
    bool any = false;
    for (double x = segment * 315.0; x < (segment + 1) * 315.0 && !any; x += 3)
      for (double near = y - 6; near <= y + 6 && !any; near += 3) any = picture.dark(x, near);
    if (!any) return false;
  }
  return true;
}

TEST_P(ReferencePages, SameBandsAsThePrintedPictures) {
  char name[32];
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::snprintf(name, sizeof name, "/page-%03zu.png", p + 1);
    const PrintedPicture picture(data_path(GetParam() + name));
    ASSERT_TRUE(picture.loaded()) << name;
    ASSERT_FALSE(pages[p].rects.empty()) << "page " << p + 1 << " has no bands";
    for (double y = 1.5; y < 2550; y += 3) {
      bool ours = false, near_edge = false;
      for (const render::Rect& rect : pages[p].rects) {
        EXPECT_EQ(rect.fill, render::Fill::shade);
        EXPECT_NEAR(rect.width, 3150, tolerance);
        ours = ours || (y >= rect.y && y < rect.y + rect.height);
        near_edge =
            near_edge || std::abs(y - rect.y) < 12 || std::abs(y - rect.y - rect.height) < 12;
      }
      if (near_edge) continue;
      EXPECT_EQ(ours, screened(picture, y)) << "page " << p + 1 << ", dot row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, ReferencePages, ::testing::Values("examples", "features"));

}  // namespace
