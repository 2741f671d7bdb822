#pragma once

#include "dosservices/module.h"
#include "platform/machine.h"
#include "platform/port/printer_target.h"
#include "platform/terminal/host_terminal.h"

namespace support {

// A machine of the test's own over the tree in force (a MemoryTree, or the host's tree where the
// working directory now is), with the printer port at its default, and the DOS services module
// on it; in use while it lives. Declare it after the tree.
struct OwnMachine {
  platform::Machine machine{platform::Host{&platform::host_tree(), &platform::host_terminal(), &platform::host_clock()},
                            platform::parse_printer_target("")};
  dosservices::Module doscalls{machine};
};

}  // namespace support
