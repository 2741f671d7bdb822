/*
 * Checks that the arguments taken from argv start after its first entry, and that counts of one
 * and zero give none.
 */
#include "platform/process/process_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ProgramArguments, LeaveOutTheProgramsName) {
  const char* argv[] = {"/usr/bin/prnbar", "x.c"};
  EXPECT_EQ(platform::program_arguments(2, argv), std::vector<std::string>{"x.c"});
  EXPECT_TRUE(platform::program_arguments(1, argv).empty());
  EXPECT_TRUE(platform::program_arguments(0, nullptr).empty());
}

}  // namespace
