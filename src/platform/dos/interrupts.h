#pragma once

#include <cstdint>

#include "platform/dos/registers.h"
#include "platform/replaceable.h"

// The software interrupts that the program issues. The host's implementation is in force unless
// a test installs another, for example one that fails a chosen request of a directory scan.
namespace platform {

class Interrupts {
 public:
  virtual ~Interrupts() = default;
  // Issues interrupt `number` with `registers` loaded; they hold what DOS left in them afterwards.
  virtual void interrupt(std::uint8_t number, Registers& registers) = 0;
};

// The implementation in force in the machine in use (platform/machine.h).
Interrupts& interrupts();

// Puts `handler` in force in the machine in use (nullptr: its own service again); returns the
// one installed before (nullptr for its own).
Interrupts* install_interrupts(Interrupts* handler);
// Keeps a handler in force for the life of this object.
using ScopedInterrupts = ScopedReplacement<Interrupts, install_interrupts>;

}  // namespace platform
