#pragma once

#include <string_view>

#include "platform/drive/drive.h"
#include "platform/port/printer_target.h"

namespace support {

// Tells `drive` that the printer port goes where `setting` says (a setting of PRNBAR_LPT1; empty:
// the file LPT1 in the current directory) for the object's life; the target before comes back
// afterwards.
class ScopedPort {
 public:
  ScopedPort(platform::Drive& drive, std::string_view setting)
      : drive_(drive), previous_(drive.port()) {
    drive_.set_port(platform::parse_printer_target(setting));
  }
  ~ScopedPort() { drive_.set_port(previous_); }
  ScopedPort(const ScopedPort&) = delete;
  ScopedPort& operator=(const ScopedPort&) = delete;

 private:
  platform::Drive& drive_;
  platform::PrinterTarget previous_;
};

}  // namespace support
