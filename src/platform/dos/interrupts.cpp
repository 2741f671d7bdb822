/*
 * Gives access to the interrupt handler in force, held in a replaceable slot that is set up with
 * host_int21h.
 */
#include "platform/dos/interrupts.h"

#include "platform/dos/int21h_service.h"

namespace platform {
namespace {

constinit Replaceable<Interrupts> in_force{host_int21h};

}  // namespace

Interrupts& interrupts() { return in_force.current(); }

Interrupts* install_interrupts(Interrupts* handler) { return in_force.install(handler); }

}  // namespace platform
