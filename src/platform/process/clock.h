#pragma once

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

}  // namespace platform
