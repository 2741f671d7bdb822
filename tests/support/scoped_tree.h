#pragma once

#include "platform/machine.h"
#include "platform/tree/host_tree.h"
#include "support/scoped_part.h"

namespace support {

// Puts `tree` in the place of `machine`'s tree and starts its drive afresh over it, for the
// object's life; the tree before, and a drive afresh over it, come back afterwards.
class ScopedTree {
 public:
  ScopedTree(platform::Machine& machine, platform::HostTree& tree)
      : machine_(machine), in_place_(machine.host.tree, tree) {
    machine_.drive.restart(tree);
  }
  ~ScopedTree() { machine_.drive.restart(*previous_); }
  ScopedTree(const ScopedTree&) = delete;
  ScopedTree& operator=(const ScopedTree&) = delete;

 private:
  platform::Machine& machine_;
  platform::HostTree* previous_ = machine_.host.tree;
  ScopedPart<platform::HostTree> in_place_;
};

}  // namespace support
