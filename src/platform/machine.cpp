/*
 * Sets up a machine's host and drive; the other members follow from their initializers in the
 * class.
 */
#include "platform/machine.h"

#include <utility>

namespace platform {

Machine::Machine(Host host, PrinterTarget port) : host(host), drive(*host.tree, std::move(port)) {}

}  // namespace platform
