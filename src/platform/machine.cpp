#include "platform/machine.h"

#include <utility>

#include "platform/terminal/host_terminal.h"
#include "platform/tree/real_host_tree.h"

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

Interrupts* install_interrupts(Interrupts* handler) {
  Machine& in_use = machine();
  Interrupts* previous = std::exchange(in_use.interrupts, handler ? handler : &in_use.dos);
  return previous == &in_use.dos ? nullptr : previous;
}

HostFiles& real_host_files() { return machine().own_files; }

HostFiles& host_files() { return *machine().files; }

HostFiles* install_host_files(HostFiles* files) {
  Machine& in_use = machine();
  HostFiles* previous = std::exchange(in_use.files, files ? files : &in_use.own_files);
  return previous == &in_use.own_files ? nullptr : previous;
}

HostTree& host_tree() { return *machine().host.tree; }

HostTree* install_host_tree(HostTree* tree) {
  Machine& in_use = machine();
  HostTree* previous = std::exchange(in_use.host.tree, tree ? tree : &real_host_tree());
  in_use.drive.restart(*in_use.host.tree);
  return previous == &real_host_tree() ? nullptr : previous;
}

Terminal& terminal() { return *machine().host.terminal; }

Terminal* install_terminal(Terminal* replacement) {
  Machine& in_use = machine();
  Terminal* previous = std::exchange(in_use.host.terminal, replacement ? replacement : &host_terminal());
  return previous == &host_terminal() ? nullptr : previous;
}

Clock& clock() { return *machine().host.clock; }

Clock* install_clock(Clock* replacement) {
  Machine& in_use = machine();
  Clock* previous = std::exchange(in_use.host.clock, replacement ? replacement : &host_clock());
  return previous == &host_clock() ? nullptr : previous;
}

}  // namespace platform
