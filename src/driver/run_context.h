#pragma once

#include "dosservices/dos_services.h"
#include "io/session.h"
#include "listing/text/source_encoding.h"
#include "platform/machine.h"

// What one run of the program works in, handed down from main(), which owns the parts: the DOS
// machine over the host, io's session (channels, console, date text) and the DOS services
// module's state. Each layer is handed its own part. What the command line said of the run
// itself is kept beside them.
namespace driver {

struct RunContext {
  platform::Machine& machine;
  io::Session& io;
  dosservices::DosServices& doscalls;
  bool quiet = false;  // -q: no banner and no "Printing" lines; failures are still told
  listing::SourceEncoding encoding =
      listing::SourceEncoding::detect;  // --encoding: the sources' bytes
};

}  // namespace driver
