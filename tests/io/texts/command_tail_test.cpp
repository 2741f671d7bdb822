#include "io/texts/command_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
