#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/port/printer_port.h"

// The printer port as a print queue, and the queue a job goes to when none is named.
namespace platform {

// The CUPS queue of `target`: the job drawn as a PDF on the machine's default paper at the close
// and handed to `lp -d QUEUE` as a job named `title`, with the target's copies and options.
// The renderer and lp must each end within `stall_limit` of their last sign of life.
PortOpening open_port_queue(const PrinterTarget& target, std::string_view title,
                            std::chrono::milliseconds stall_limit = default_write_stall_limit);

// The print queue a job goes to when none is named: PRINTER where it is set, else the scheduler's
// default as `lpstat -d` (found on PATH) tells it; nothing when there is none, or no lpstat.
std::optional<std::string> default_queue();

}  // namespace platform
