#include "io/texts/text_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "support/error_number_of.h"

namespace {

using namespace std::string_literals;

TEST(TextOps, JoinKeepsNulsAndItsLimit) {
  EXPECT_EQ(io::join("a\0"s, "b"), "a\0b"s);
  EXPECT_EQ(io::join(std::string(32766, 'x'), "y").size(), 32767u);
  // One byte more than the longest result allowed raises error 5.
  EXPECT_EQ(support::error_number_of([] { io::join(std::string(32767, 'x'), "y"); }), 5);
}

TEST(TextOps, UpperCase) {
  EXPECT_EQ(io::upper_case("a.bas"), "A.BAS");
  // The brace directly follows z in ASCII, so it tests the range's upper end.
  EXPECT_EQ(io::upper_case("z{\x84\xe4"), "Z{\x84\xe4");
}

TEST(CommandTail, FromWhatWasTyped) {
  struct Case {
    std::string typed;
    std::string tail;
  };
  const Case table[] = {
      {"", ""},
      {"   ", ""},
      {"*.bas", "*.BAS"},
      {"  *.bas  ", "*.BAS  "},  // leading blanks skipped, trailing ones kept
      {"c:\\src\\*.bas", "C:\\SRC\\*.BAS"},
      {"a.bas b", "A.BAS B"},  // a blank inside is the filespec's own
      {"\tx", "\tX"},          // a tab is not skipped
      {"ab\rcd", "AB"},
      {std::string("ab\0cd", 5), "AB"},
      {"\x84z\xe9", "\x84Z\xe9"},  // only a to z change
  };
  for (const Case& c : table) {
    EXPECT_EQ(io::command_tail(c.typed), c.tail) << testing::PrintToString(c.typed);
  }
}

}  // namespace
