#include "platform/terminal.h"

#include "platform/host_terminal.h"

namespace platform {
namespace {

Terminal* installed = nullptr;

}  // namespace

Terminal& terminal() { return installed ? *installed : host_terminal(); }

Terminal* install_terminal(Terminal* replacement) {
  Terminal* previous = installed;
  installed = replacement;
  return previous;
}

}  // namespace platform
