#include "platform/terminal/terminal.h"

#include "platform/terminal/host_terminal.h"

namespace platform {
namespace {

constinit Replaceable<Terminal> in_force{host_terminal};
constinit unsigned installs = 0;

}  // namespace

Terminal& terminal() { return in_force.current(); }

Terminal* install_terminal(Terminal* replacement) {
  ++installs;
  return in_force.install(replacement);
}

unsigned terminal_installs() { return installs; }

}  // namespace platform
