#include "render/output/listing_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/render_support.h"
#include "support/pcl_stream.h"

namespace {

using support::ESC;

// Landscape, PC-8, the 16.6-pitch font and the cursor to the header row, as a listing page
// begins.
const std::string page_start = ESC + "E" + ESC + "&l1O" + ESC + "(10U" + ESC +
                               "(s0p16.6h8.5v0s0b0T" + ESC + "&l0E" + ESC + "*p0x185Y";

// A header row as a listing centres `name` (of single-byte characters) in it.
std::string header(const std::string& name, const std::string& page) {
  const std::size_t x = (175 - name.size()) / 2;
  return "12-23-2026" + std::string(x - 10, ' ') + name + std::string(x - 12, ' ') +
         "Page: " + page + "\r\n";
}

// A page whose header says page 1 starts a file, named as the header names it; every other page
// (a later page of a file, or one that is not a listing's) starts none.
TEST(ListingHeader, APageOneHeaderStartsAFile) {
  struct Case {
    const char* what;
    std::string stream;
    std::optional<std::string> file;
  };
  const std::string rows = "\r\n\r\n00001  int a;\r\n";
  for (const Case& c : std::vector<Case>{
           {"the first page of a file", header("F.TXT", "1") + rows, "F.TXT"},
           {"a short name with a tilde", header("LONGFI~1.CPP", "1"), "LONGFI~1.CPP"},
           {"a name beyond ASCII as printed", header("\x80X.C", "1"), "\u00C7X.C"},
           {"a later page of a file", header("F.TXT", "2") + rows, std::nullopt},
           {"page 10 is not page 1", header("F.TXT", "10"), std::nullopt},
           {"a page of no glyphs", ESC + "*c30a40b0P", std::nullopt},
           {"a first row that is no header", "int main(void) { return 1; }\r\n", std::nullopt},
           {"a header-like row below the first", "text\r\n" + header("F.TXT", "1"), std::nullopt},
           // A name given as it is may hold blanks, as many as it holds.
           {"a name of two words", header("F TXT", "1"), "F TXT"},
           {"standard input", header("(standard input)", "1"), "(standard input)"},
           {"two blanks within", header("my  file.c", "1"), "my  file.c"},
           {"no date before the name", "12/23/2026   F.TXT   Page: 1\r\n", std::nullopt},
       }) {
    const std::vector<render::Page> pages = render_support::pages_of(page_start + c.stream);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(render::file_starting_on(pages[0]), c.file) << c.what;
  }
}

}  // namespace
