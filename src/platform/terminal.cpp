/*
 * Routes callers to the installed terminal, or to the host's when none is installed.
 */
#include "platform/terminal.h"

#include "platform/host_terminal.h"

namespace platform {
namespace {

// Constant initialisation makes this usable even from another file's static initialisers.
constinit Replaceable<Terminal> in_force{host_terminal};

}  // namespace

Terminal& terminal() { return in_force.current(); }

Terminal* install_terminal(Terminal* replacement) { return in_force.install(replacement); }

}  // namespace platform
