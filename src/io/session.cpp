#include "io/session.h"

#include <utility>

#include "io/channels/channels.h"
#include "io/numbered_error.h"
#include "platform/machine.h"

namespace io {
namespace {

constinit Session* in_use = nullptr;

}  // namespace

Session::Session(platform::Machine& machine)
    : machine_(&machine), previous_(std::exchange(in_use, this)) {}

Session::Session(platform::Terminal& terminal)
    : terminal_(&terminal), previous_(std::exchange(in_use, this)) {}

Session::Session() : previous_(std::exchange(in_use, this)) {}

Session::~Session() {
  try {
    close_all_channels(*this);
  } catch (const NumberedError&) {
  }
  in_use = previous_;
}

platform::Machine& Session::machine() const { return machine_ ? *machine_ : platform::machine(); }

platform::HostFiles& Session::files() const { return *machine().files; }

platform::Terminal& Session::terminal() const { return terminal_ ? *terminal_ : *machine().host.terminal; }

platform::Clock& Session::clock() const { return *machine().host.clock; }

Session& session() {
  if (in_use) return *in_use;
  // Never dropped: at the end of the process nothing is closed on its behalf.
  static Session& own = *new Session;
  return own;
}

}  // namespace io
