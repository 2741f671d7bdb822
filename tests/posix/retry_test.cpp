#include "posix/retry.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// A call that fails `interrupted` times with EINTR, then gives `outcome` with `error`.
struct FlakyCall {
  int interrupted;
  int outcome;
  int error;
  int* calls;
  int operator()(int argument) const {
    ++*calls;
    if (*calls <= interrupted) {
      errno = EINTR;
      return -1;
    }
    errno = error;
    return outcome + argument;
  }
};

TEST(RetryAfterSignal, OnlyAnInterruptedFailureIsCalledAgain) {
  struct Case {
    int interrupted, outcome, error;
    int want_result, want_calls, want_errno;
  };
  const Case cases[] = {
      {0, 7, 0, 8, 1, 0},              // done at once
      {3, 7, 0, 8, 4, 0},              // three signals first
      {0, -2, EIO, -1, 1, EIO},        // a real failure is returned, not retried
      {2, -2, EAGAIN, -1, 3, EAGAIN},  // the failure after the signals stays the last word
  };
  for (const Case& c : cases) {
    int calls = 0;
    const int result =
        posix::retry_after_signal(-1, FlakyCall{c.interrupted, c.outcome, c.error, &calls}, 1);
    EXPECT_EQ(result, c.want_result) << c.interrupted << " " << c.outcome;
    EXPECT_EQ(calls, c.want_calls) << c.interrupted << " " << c.outcome;
    EXPECT_EQ(errno, c.want_errno) << c.interrupted << " " << c.outcome;
  }
}

TEST(RetryAfterSignal, AResultOtherThanTheFailureEndsItWhateverErrnoSays) {
  int calls = 0;
  // errno is still EINTR from before, but the call succeeded: no second call.
  const auto call = [&calls] {
    ++calls;
    errno = EINTR;
    return 0;
  };
  EXPECT_EQ(posix::retry_after_signal(-1, call), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
