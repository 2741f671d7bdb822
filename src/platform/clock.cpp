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
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }
};

Clock* installed = nullptr;

}  // namespace

Clock& clock() {
  static HostClock host;
  return installed ? *installed : host;
}

Clock* install_clock(Clock* replacement) {
  Clock* previous = installed;
  installed = replacement;
  return previous;
}

}  // namespace platform
