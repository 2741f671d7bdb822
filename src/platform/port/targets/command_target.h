#pragma once

#include <chrono>
#include <string>

#include "platform/port/printer_port.h"

// The printer port as a command, run by /bin/sh -c, that reads each job on its standard input.
namespace platform {

// The command must take each byte within `stall_limit`, and end within it after the job.
PortOpening open_port_command(const std::string& command,
                              std::chrono::milliseconds stall_limit = default_write_stall_limit);

}  // namespace platform
