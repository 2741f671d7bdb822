/*
 * Keeps the terminal in force in one holder shared by both functions; constinit has it ready
 * before any dynamic initializer runs.
 */
#include "platform/terminal/terminal.h"

#include "platform/terminal/host_terminal.h"

namespace platform {
namespace {

constinit Replaceable<Terminal> in_force{host_terminal};

}  // namespace

Terminal& terminal() { return in_force.current(); }

Terminal* install_terminal(Terminal* replacement) { return in_force.install(replacement); }

}  // namespace platform
