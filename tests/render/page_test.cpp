#include "render/page.h"

#include <gtest/gtest.h>

namespace {

using render::Paper;

// The system's paper names that the renderer keeps as A4 are the A and B series, in any case;
// every other size (and a name of no size at all) is US Letter.
TEST(Paper, SizeNamesOfTheSystem) {
  struct Case {
    const char* name;
    Paper paper;
  };
  for (const Case& c :
       {Case{"a4", Paper::a4}, Case{"A4", Paper::a4}, Case{"a3", Paper::a4}, Case{"a10", Paper::a4},
        Case{"b5", Paper::a4}, Case{"B4", Paper::a4}, Case{"letter", Paper::letter},
        Case{"Letter", Paper::letter}, Case{"legal", Paper::letter},
        Case{"executive", Paper::letter}, Case{"c5", Paper::letter}, Case{"archA", Paper::letter},
        Case{"a", Paper::letter}, Case{"a4x", Paper::letter}, Case{"", Paper::letter}}) {
    EXPECT_EQ(render::paper_of_size_name(c.name), c.paper) << c.name;
  }
}

}  // namespace
