#pragma once

#include <utility>

#include "platform/dos/data_segment.h"
#include "platform/dos/int21h_service.h"
#include "platform/drive/drive.h"
#include "platform/drive_files.h"
#include "platform/host.h"
#include "platform/port/printer_port.h"
#include "platform/port/printer_target.h"

// The DOS machine of one run: the printer port, drive C: over the host's tree, the program's
// data segment, the interrupt 21h service with its transfer area, and the host files over the
// drive and the port with their handles. A machine is made for a run and dropped with it; the
// program hands its machine down to what works on it, and a test makes one of its own.
namespace platform {

class Machine {
 public:
  // A machine over `host` whose printer port goes to `target`.
  Machine(Host host, PrinterTarget target) : host(host), port(std::move(target)) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host host;
  PrinterPort port;
  Drive drive{*host.tree, port};
  DataSegment segment;
  Int21hService dos{drive, segment};
  DriveFiles own_files{drive, port, host};
  HostFiles* files = &own_files;  // a test may wrap them
  Interrupts* interrupts = &dos;  // a test may put another service in place
};

}  // namespace platform
