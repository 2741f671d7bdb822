#pragma once

#include "platform/tree/host_tree.h"

// The host's own file tree, read through the file system.
namespace platform {

// The real tree.
HostTree& real_host_tree();

}  // namespace platform
