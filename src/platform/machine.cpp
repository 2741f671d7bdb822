#include "platform/machine.h"

#include <utility>

namespace platform {
namespace {

constinit Machine* in_use = nullptr;

}  // namespace

Machine::Machine(Host host, PrinterTarget port)
    : host(host), drive(*host.tree, std::move(port)), previous_(std::exchange(in_use, this)) {}

Machine::~Machine() { in_use = previous_; }

Machine& machine() {
  if (in_use) return *in_use;
  // Never dropped: at the end of the process nothing is closed on its behalf.
  static Machine& own = *new Machine(real_host(), environment_printer_target());
  return own;
}

Drive& drive() { return machine().drive; }

void restart_drive() {
  Machine& in_use = machine();
  in_use.drive.restart(*in_use.host.tree);
}

DataSegment& data_segment() { return machine().segment; }

Interrupts& host_int21h() { return machine().dos; }

Interrupts& interrupts() { return *machine().interrupts; }

HostFiles& real_host_files() { return machine().own_files; }

HostFiles& host_files() { return *machine().files; }

HostTree& host_tree() { return *machine().host.tree; }

Terminal& terminal() { return *machine().host.terminal; }

Clock& clock() { return *machine().host.clock; }

}  // namespace platform
