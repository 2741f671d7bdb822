#include "dosservices/module.h"

#include <utility>

#include "platform/machine.h"

namespace dosservices {
namespace {

constinit Module* in_use = nullptr;

}  // namespace

Module::Module(platform::Machine& machine) : machine_(&machine), previous_(std::exchange(in_use, this)) {}

Module::Module() : previous_(std::exchange(in_use, this)) {}

platform::Machine& Module::machine() const { return machine_ ? *machine_ : platform::machine(); }

Module::~Module() { in_use = previous_; }

const SegmentText& Module::text(std::optional<SegmentText>& slot, std::size_t size) {
  if (!slot) slot.emplace(machine().segment, size);
  return *slot;
}

Module& module() {
  if (in_use) return *in_use;
  static Module& own = *new Module;
  return own;
}

}  // namespace dosservices
