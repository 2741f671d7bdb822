#pragma once

#include <cstdint>
#include <string>

#include "platform/port/printer_port.h"

// The printer port as a network printer that takes each job over one TCP connection.
namespace platform {

// `port_valid` false: the target named no port number that can be used, and the open fails.
PortOpening open_port_socket(const std::string& host, std::uint16_t port, bool port_valid);

}  // namespace platform
