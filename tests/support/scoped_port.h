#pragma once

#include <string_view>

#include "platform/port/printer_port.h"
#include "platform/port/printer_target.h"

namespace support {

// Tells `port` that it goes where `setting` says (a setting of PRNBAR_LPT1; empty:
// the file LPT1 in the current directory) for the object's life; the target before comes back
// afterwards.
class ScopedPort {
 public:
  ScopedPort(platform::PrinterPort& port, std::string_view setting)
      : port_(port), previous_(port.target()) {
    port_.set_target(platform::parse_printer_target(setting));
  }
  ~ScopedPort() { port_.set_target(previous_); }
  ScopedPort(const ScopedPort&) = delete;
  ScopedPort& operator=(const ScopedPort&) = delete;

 private:
  platform::PrinterPort& port_;
  platform::PrinterTarget previous_;
};

}  // namespace support
