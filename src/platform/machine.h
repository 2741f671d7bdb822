#pragma once

#include "platform/dos/data_segment.h"
#include "platform/dos/int21h_service.h"
#include "platform/drive/drive.h"
#include "platform/files/real_host_files.h"
#include "platform/host.h"
#include "platform/port/printer_target.h"

// The DOS machine of one run: drive C: over the host's tree, the program's data segment, the
// interrupt 21h service with its transfer area, and the host files over the drive with their
// handles. A machine is made for a run and dropped with it; the program hands its machine down to
// what works on it. Besides, the newest machine that lives is the one in use, whose parts the
// functions drive(), data_segment(), host_files(), interrupts(), host_tree(), terminal() and
// clock() give to tests, and to a session or module made without a machine of its own.
namespace platform {

class Machine {
 public:
  // A machine over `host` whose printer port goes to `port`.
  Machine(Host host, PrinterTarget port);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host host;
  Drive drive;
  DataSegment segment;
  Int21hService dos{drive, segment};
  DriveFiles own_files{drive, host};
  HostFiles* files = &own_files;      // a test may wrap them
  Interrupts* interrupts = &dos;      // a test may put another service in place

 private:
  Machine* previous_;
};

// The machine in use: the newest that lives, else the process's own (over the real host, its
// port where PRNBAR_LPT1 said when it was first asked for).
Machine& machine();

// The drive of the machine in use.
Drive& drive();
// Starts the drive of the machine in use afresh (tests that change the working directory).
void restart_drive();

}  // namespace platform
