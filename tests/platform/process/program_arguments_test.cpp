/*
 * Checks that set_program_arguments keeps the words after the first for program_arguments to
 * return, and that a later call replaces them.
 */
#include "platform/process/program_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramArguments, LeaveOutTheProgramsName) {
  const char* argv[] = {"/usr/bin/prnbar", "x.c"};
  platform::set_program_arguments(2, argv);
  EXPECT_EQ(platform::program_arguments(), std::vector<std::string>{"x.c"});
  platform::set_program_arguments(0, nullptr);
  EXPECT_TRUE(platform::program_arguments().empty());
}

}  // namespace
