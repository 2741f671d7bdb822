#pragma once

#include <string>

#include "dosservices/dos_services.h"
#include "io/session.h"
#include "platform/machine.h"
#include "support/doubles/memory_tree.h"
#include "support/doubles/recording_files.h"
#include "support/temp_dir.h"
#include "support/terminal/terminal_double.h"

namespace support {

// A run of the program's own for one test, dropped with it: a machine over a tree held in
// memory (the sources), with the printer port at the file LPT1 of a temporary directory, its host
// files seen and steered through a RecordingFiles, a scripted terminal and the host's clock; and
// the run's io session and DOS services module on that machine, which a test hands to what it
// calls. Dropping it closes what the test left open.
class TestRun {
 public:
  TestRun();
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  // Everything the printer port's file holds: the jobs delivered so far.
  std::string printed() const { return port.exists("LPT1") ? port.read("LPT1") : std::string(); }

  MemoryTree tree;
  TempDir port;
  ScriptedTerminal terminal;
  platform::Machine machine;
  RecordingFiles files{machine.own_files};
  io::Session io{machine};
  dosservices::DosServices doscalls{machine};
};

}  // namespace support
