#include "io/session.h"

#include "io/channels/channels.h"
#include "io/numbered_error.h"
#include "platform/machine.h"

namespace io {

Session::Session(platform::Machine& machine) : machine_(&machine) {}

Session::Session(platform::Terminal& terminal) : terminal_(&terminal) {}

Session::~Session() {
  try {
    close_all_channels(*this);
  } catch (const NumberedError&) {
  }
}

platform::Machine& Session::machine() const { return machine_ ? *machine_ : platform::machine(); }

platform::HostFiles& Session::files() const { return *machine().files; }

platform::Terminal& Session::terminal() const { return terminal_ ? *terminal_ : *machine().host.terminal; }

platform::Clock& Session::clock() const { return *machine().host.clock; }

}  // namespace io
