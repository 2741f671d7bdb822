#include "posix/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace {

// A variable set to the empty text is set all the same: a program that asks whether one is given
// (PAPERSIZE for the paper) must tell it from one that is not there.
TEST(Environment, AVariableIsItsTextOrNoneWhenUnset) {
  const struct {
    const char* value;  // null: unset
    std::optional<std::string> seen;
  } table[] = {
      {nullptr, std::nullopt},
      {"", std::string()},
      {"a4", std::string("a4")},
      {"with blanks = and signs", std::string("with blanks = and signs")},
  };
  for (const auto& c : table) {
    const support::ScopedEnv set("PRNBAR_TEST_VARIABLE", c.value);
    EXPECT_EQ(posix::environment_variable("PRNBAR_TEST_VARIABLE"), c.seen)
        << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
