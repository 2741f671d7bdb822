/*
 * Ties a module to its machine and reserves its data segment texts on demand.
 */
#include "dosservices/module.h"

#include "platform/machine.h"

namespace dosservices {

Module::Module(platform::Machine& machine) : machine_(machine) {}

const SegmentText& Module::text(std::optional<SegmentText>& slot, std::size_t size) {
  // A reservation that throws leaves the slot empty, so the next call tries again.
  if (!slot) slot.emplace(machine().segment, size);
  return *slot;
}

}  // namespace dosservices
