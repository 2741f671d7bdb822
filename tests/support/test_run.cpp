/*
 * Builds the machine on the test's own tree and terminal.
 */
#include "support/test_run.h"

#include "platform/port/printer_target.h"

namespace support {

TestRun::TestRun()
    : machine(platform::Host{&tree, &terminal, &platform::host_clock()},
              platform::parse_printer_target(port.host("LPT1"))) {
  terminal.input_terminal = false;
  terminal.output_terminal = false;
  // Set last because files is constructed from machine.own_files, after machine.
  machine.files = &files;
}

}  // namespace support
