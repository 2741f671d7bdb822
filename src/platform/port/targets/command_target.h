#pragma once

#include <string>

#include "platform/port/printer_port.h"

// The printer port as a command, run by /bin/sh -c, that reads each job on its standard input.
namespace platform {

PortOpening open_port_command(const std::string& command);

}  // namespace platform
