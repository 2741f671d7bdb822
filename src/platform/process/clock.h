#pragma once

#include "platform/replaceable.h"

// The host clock, as far as the program needs it: today's local date.
namespace platform {

struct LocalDate {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDate today() = 0;
};

// The host's local time.
Clock& host_clock();
// The clock of the machine in use: the host's local time, unless a test installed another.
Clock& clock();
// Makes `replacement` the clock in use (nullptr: the host's again); returns the previous one
// that was installed (nullptr for the host's).
Clock* install_clock(Clock* replacement);
// Keeps a clock in use for the life of this object.
using ScopedClock = ScopedReplacement<Clock, install_clock>;

}  // namespace platform
