#pragma once

#include <string_view>

#include "platform/machine.h"
#include "platform/port/printer_target.h"

namespace support {

// Tells the drive of the machine in use that the printer port goes where `setting` says (a
// setting of PRNBAR_LPT1; empty: the file LPT1 in the current directory) for the object's life;
// the target before comes back afterwards.
class ScopedPort {
 public:
  explicit ScopedPort(std::string_view setting) : previous_(platform::drive().port()) {
    platform::drive().set_port(platform::parse_printer_target(setting));
  }
  ~ScopedPort() { platform::drive().set_port(previous_); }
  ScopedPort(const ScopedPort&) = delete;
  ScopedPort& operator=(const ScopedPort&) = delete;

 private:
  platform::PrinterTarget previous_;
};

}  // namespace support
