#pragma once

#include <cstdint>

#include "platform/dos/registers.h"

// The software interrupts that the program issues. A machine serves them with its interrupt 21h
// service unless a test puts another in its place, for example one that fails a chosen request of
// a directory scan.
namespace platform {

class Interrupts {
 public:
  virtual ~Interrupts() = default;
  // Issues interrupt `number` with `registers` loaded; they hold what DOS left in them afterwards.
  virtual void interrupt(std::uint8_t number, Registers& registers) = 0;
};

}  // namespace platform
