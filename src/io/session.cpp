/*
 * Ties the state of one run to its machine, which must outlive the session because only a
 * reference is held.
 */
#include "io/session.h"

#include "io/channels/channels.h"
#include "io/numbered_error.h"
#include "platform/machine.h"

namespace io {

Session::Session(platform::Machine& machine)
    : progress(*machine.host.progress), machine_(machine) {}

Session::~Session() {
  // An exception that left the destructor would end the program.
  try {
    close_all_channels(*this);
  } catch (const NumberedError&) {
  }
}

platform::HostFiles& Session::files() const { return *machine_.files; }

platform::Terminal& Session::terminal() const { return *machine_.host.terminal; }

platform::Clock& Session::clock() const { return *machine_.host.clock; }

}  // namespace io
