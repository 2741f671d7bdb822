/*
 * Builds the machine, moving the printer target into its port.
 */
#include "platform/machine.h"

#include <utility>

namespace platform {

Machine::Machine(Host host, PrinterTarget target) : host(host), port(std::move(target)) {}

}  // namespace platform
