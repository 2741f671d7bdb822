#pragma once

#include <memory>

#include "platform/file_failure.h"
#include "platform/host_file.h"
#include "platform/printer_target.h"

// The printer port LPT1: the host file, command or network printer that PRNBAR_LPT1 names.
namespace platform {

struct PortOpening {
  std::unique_ptr<HostFile> file;  // null when the open failed
  FileFailure failure = FileFailure::none;
};

// Opens `target` for writing. An ordinary file is created if missing and emptied, so each job
// replaces its content. SIGPIPE is ignored from then on: a printer that goes away is a failed
// write, never the end of the program.
PortOpening open_printer_port(const PrinterTarget& target);

// Each kind of target; open_printer_port picks one.
PortOpening open_port_file(const std::string& path);
PortOpening open_port_command(const std::string& command);
PortOpening open_port_socket(const std::string& host, std::uint16_t port, bool port_valid);

}  // namespace platform
