#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/port/printer_port.h"

// The printer port as a print queue.
namespace platform {

// The CUPS queue of `target`: the job drawn as a PDF on the machine's default paper at the close
// and handed to `lp -d QUEUE` as a job named `title`, with the target's copies and options.
// The renderer and lp must each end within `stall_limit` of their last sign of life.
PortOpening open_port_queue(const PrinterTarget& target, std::string_view title,
                            std::chrono::milliseconds stall_limit = default_write_stall_limit);

}  // namespace platform
