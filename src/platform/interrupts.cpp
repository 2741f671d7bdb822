/*
 * Serves the installed handler, or the host's own while there is none.
 */
#include "platform/interrupts.h"

namespace platform {
namespace {

Interrupts* installed_handler = nullptr;

}  // namespace

Interrupts& interrupts() { return installed_handler ? *installed_handler : host_interrupts(); }

Interrupts* install_interrupts(Interrupts* handler) {
  // May be null; installing that again brings back the host's own.
  Interrupts* previous = installed_handler;
  installed_handler = handler;
  return previous;
}

}  // namespace platform
