#include "dosservices/module.h"

#include <utility>

namespace dosservices {
namespace {

constinit Module* in_use = nullptr;

}  // namespace

Module::Module() : previous_(std::exchange(in_use, this)) {}

Module::~Module() { in_use = previous_; }

const SegmentText& Module::text(std::optional<SegmentText>& slot, std::size_t size) {
  if (!slot) slot.emplace(size);
  return *slot;
}

Module& module() {
  if (in_use) return *in_use;
  static Module& own = *new Module;
  return own;
}

}  // namespace dosservices
