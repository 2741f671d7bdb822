#include "platform/process/clock.h"

#include <ctime>

#include "posix/environment.h"

namespace platform {
namespace {

// Converts the host time to a local date at most once a second: a listing asks on every page.
class HostClock final : public Clock {
 public:
  LocalDate today() override {
    const std::time_t now = std::time(nullptr);
    if (converted_ && now == converted_at_) return date_;
    const std::optional<posix::LocalTime> local = posix::local_time(now);
    if (!local) return LocalDate{};
    converted_ = true;
    converted_at_ = now;
    date_ = LocalDate{local->year, local->month, local->day};
    return date_;
  }

 private:
  bool converted_ = false;
  std::time_t converted_at_ = 0;
  LocalDate date_;
};

}  // namespace

Clock& host_clock() {
  static HostClock host;
  return host;
}

}  // namespace platform
