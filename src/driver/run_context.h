#pragma once

#include <utility>

#include "dosservices/module.h"
#include "io/session.h"
#include "platform/machine.h"

// Everything one run of the program keeps, made in main() and dropped at its end: the DOS
// machine over the host, io's session (channels, console, date text) and the DOS services
// module's state. Each layer works on its own part.
namespace driver {

struct RunContext {
  RunContext(platform::Host host, platform::PrinterTarget port) : machine(host, std::move(port)) {}

  platform::Machine machine;
  io::Session io{machine};
  dosservices::Module doscalls{machine};
};

}  // namespace driver
