#include "io/command_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_arguments.h"

namespace {

// Starts the program, as far as its arguments go, with `arguments` after its name.
std::string tail_after(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"prnbar"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  platform::set_program_arguments(static_cast<int>(argv.size()), argv.data());
  std::string tail = io::command_tail();
  platform::set_program_arguments(0, nullptr);
  return tail;
}

TEST(CommandTail, FromTheArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string tail;
  };
  const Case table[] = {
      {{}, ""},
      {{"   "}, ""},
      {{"*.bas"}, "*.BAS"},
      {{"  *.bas  "}, "*.BAS  "},  // leading blanks skipped, trailing ones kept
      {{"c:\\src\\*.bas"}, "C:\\SRC\\*.BAS"},
      {{"a.bas", "b"}, "A.BAS B"},  // joined with one blank
      {{"", "", "x"}, "X"},
      {{"x", "", ""}, "X  "},
      {{"\tx"}, "\tX"},  // a tab is not skipped
      {{"ab\rcd"}, "AB"},
      {{"\x84z\xe9"}, "\x84Z\xe9"},  // only a to z change
  };
  for (const Case& c : table) {
    EXPECT_EQ(tail_after(c.arguments), c.tail) << testing::PrintToString(c.arguments);
  }
}

}  // namespace
