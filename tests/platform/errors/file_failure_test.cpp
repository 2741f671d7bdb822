/*
 * Checks the record of why the host last refused something, which outlives the call that made it.
 * Mapping an error number or keeping a failure directly stores a reason, a name can be added
 * afterwards, and taking it empties the record, so the order of the steps below matters.
 */
#include "platform/errors/file_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using platform::FileFailure;

TEST(HostReason, TheLastMappedFailureIsKeptUntilTaken) {
  // Empties the record first: a reason left by earlier code in this process would fail the check
  // after the success.
  platform::take_host_reason();
  EXPECT_EQ(platform::failure_of_host_error(0), FileFailure::none);
  EXPECT_FALSE(platform::take_host_reason()) << "success keeps no reason";

  EXPECT_EQ(platform::failure_of_host_error(EACCES), FileFailure::access_denied);
  EXPECT_EQ(platform::failure_of_host_error(EROFS), FileFailure::write_protected);
  platform::name_host_reason("./LPT1");
  platform::name_host_reason("another");  // the first name given stays
  std::optional<platform::HostReason> kept = platform::take_host_reason();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->what, "./LPT1");
  EXPECT_EQ(kept->reason, "Read-only file system") << "the later failure replaces the earlier";
  EXPECT_FALSE(platform::take_host_reason()) << "taken once";

  // A name alone makes no reason, so there is still nothing to take.
  platform::name_host_reason("nothing kept");
  EXPECT_FALSE(platform::take_host_reason());

  EXPECT_EQ(platform::failure_of_host_error(ECONNREFUSED, "socket://h:9"), FileFailure::other);
  kept = platform::take_host_reason();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->what, "socket://h:9");
  EXPECT_EQ(kept->reason, "Connection refused");

  // The failure passed in comes back unchanged, so a caller can record the reason and return in
  // one expression.
  EXPECT_EQ(
      platform::keep_host_reason(FileFailure::command_failed, "lp -d Q", "exited with status 1"),
      FileFailure::command_failed);
  kept = platform::take_host_reason();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->what + ": " + kept->reason, "lp -d Q: exited with status 1");
}

}  // namespace
