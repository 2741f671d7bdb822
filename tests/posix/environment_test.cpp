#include "posix/environment.h"

#include <gtest/gtest.h>

#include <ctime>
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

// SOURCE_DATE_EPOCH is a plain count of seconds or nothing: a value that is anything else is
// not taken for some other moment.
TEST(Environment, SourceDateEpochIsACountOfSecondsOrNone) {
  const struct {
    const char* value;  // null: unset
    std::optional<std::time_t> seen;
  } table[] = {
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {"0", std::time_t{0}},
      {"1798150263", std::time_t{1798150263}},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : table) {
    const support::ScopedEnv set("SOURCE_DATE_EPOCH", c.value);
    EXPECT_EQ(posix::source_date_epoch(), c.seen) << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
