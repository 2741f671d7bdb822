#include "io/texts/date_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/session.h"
#include "platform/process/clock.h"
#include "support/scoped_part.h"
#include "support/test_run.h"

namespace {

class FixedClock : public platform::Clock {
 public:
  explicit FixedClock(platform::LocalDate date) : date(date) {}
  platform::LocalDate today() override { return date; }

  platform::LocalDate date;
};

TEST(DateText, MonthDayYear) {
  support::TestRun run;
  io::Session& session = run.io;  // the clock of its machine at each reading
  struct Case {
    platform::LocalDate date;
    const char* text;
  };
  const Case table[] = {
      {{1990, 7, 4}, "07-04-1990"},
      {{2000, 1, 5}, "01-05-2000"},
      {{1999, 12, 31}, "12-31-1999"},
  };
  for (const Case& c : table) {
    FixedClock clock(c.date);
    support::ScopedPart<platform::Clock> in_use(run.machine.host.clock, clock);
    EXPECT_EQ(io::date_text(session), c.text);
  }
}

// The text is kept between calls, but never past a change of date: at midnight, in the middle
// of a listing, the next header shows the new day.
TEST(DateText, FollowsTheClockFromCallToCall) {
  support::TestRun run;
  io::Session& session = run.io;  // the clock of its machine at each reading
  FixedClock clock({2026, 12, 31});
  support::ScopedPart<platform::Clock> in_use(run.machine.host.clock, clock);
  EXPECT_EQ(io::date_text(session), "12-31-2026");
  EXPECT_EQ(io::date_text(session), "12-31-2026");
  clock.date = {2027, 1, 1};
  EXPECT_EQ(io::date_text(session), "01-01-2027");
  clock.date = {2027, 1, 11};  // only the day changes
  EXPECT_EQ(io::date_text(session), "01-11-2027");
}

// The date as the host's own date command shows it.
std::string host_date() {
  std::FILE* pipe = popen("date +%m-%d-%Y", "r");
  if (!pipe) return {};
  char text[32] = {};
  const bool read = std::fgets(text, sizeof text, pipe) != nullptr;
  pclose(pipe);
  std::string date = read ? text : "";
  if (!date.empty() && date.back() == '\n') date.pop_back();
  return date;
}

TEST(DateText, HostClockGivesTodaysLocalDate) {
  support::TestRun run;
  io::Session& session = run.io;  // the clock of its machine at each reading
  const std::string before = host_date();
  const std::string text = io::date_text(session);
  const std::string after = host_date();
  ASSERT_EQ(before.size(), 10u);
  EXPECT_TRUE(text == before || text == after) << text;
}

}  // namespace
