#pragma once

#include <cstdint>

#include "platform/registers.h"

// The software interrupts that the program issues. The host's implementation is in force unless
// a test installs another, for example one that fails a chosen request of a directory scan.
namespace platform {

class Interrupts {
 public:
  virtual ~Interrupts() = default;
  // Issues interrupt `number` with `registers` loaded; they hold what DOS left in them afterwards.
  virtual void interrupt(std::uint8_t number, Registers& registers) = 0;
};

// The implementation in force.
Interrupts& interrupts();

// The host's implementation: interrupt 21h services of drive C:; other numbers do nothing.
Interrupts& host_interrupts();

// Puts `handler` in force (null: the host's again) and gives back the one it replaces.
Interrupts* install_interrupts(Interrupts* handler);

// Keeps `handler` in force for the object's life.
class ScopedInterrupts {
 public:
  explicit ScopedInterrupts(Interrupts& handler) : previous_(install_interrupts(&handler)) {}
  ~ScopedInterrupts() { install_interrupts(previous_); }
  ScopedInterrupts(const ScopedInterrupts&) = delete;
  ScopedInterrupts& operator=(const ScopedInterrupts&) = delete;

 private:
  Interrupts* previous_;
};

}  // namespace platform
