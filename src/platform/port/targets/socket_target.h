#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/port/printer_port.h"

// The printer port as a network printer that takes each job over one TCP connection.
namespace platform {

// `port_valid` false: the target named no port number that can be used, and the open fails.
// The printer must take each byte within `stall_limit`, and close the connection within it after
// the job.
PortOpening open_port_socket(const std::string& host, std::uint16_t port, bool port_valid,
                             std::chrono::milliseconds stall_limit = default_write_stall_limit);

}  // namespace platform
