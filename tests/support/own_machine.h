#pragma once

#include <string_view>

#include "dosservices/dos_services.h"
#include "platform/machine.h"
#include "platform/port/printer_target.h"
#include "platform/terminal/terminal.h"
#include "platform/tree/host_tree.h"

namespace support {

// A machine of the test's own over `tree` (a MemoryTree, or the host's tree at a directory of the
// test's: a HostTreeAt), with the host's terminal and clock and the printer port where `port` says
// (a setting of PRNBAR_LPT1; empty: the file LPT1 in the tree's working directory), and the DOS
// services module on it. Declare it after the tree; it is dropped with the test.
struct OwnMachine {
  explicit OwnMachine(platform::HostTree& tree, std::string_view port = "")
      : machine(platform::Host{&tree, &platform::host_terminal(), &platform::host_clock()},
                platform::parse_printer_target(port)) {}

  platform::Machine machine;
  dosservices::DosServices doscalls{machine};
};

}  // namespace support
