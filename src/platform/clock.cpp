/*
 * Gives the local calendar date from the host's clock, behind a slot whose occupant can be
 * exchanged.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

class HostClock final : public Clock {
 public:
  LocalDate today() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return LocalDate{};
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }
};

Clock& host_clock() {
  static HostClock host;
  return host;
}

constinit Replaceable<Clock> in_force{host_clock};

}  // namespace

Clock& clock() { return in_force.current(); }

Clock* install_clock(Clock* replacement) { return in_force.install(replacement); }

}  // namespace platform
