#pragma once

#include <optional>
#include <string>

namespace platform {

// The print queue a job goes to when none is named: PRINTER where it is set, else the scheduler's
// default as `lpstat -d` (found on PATH) tells it; nothing when there is none, or no lpstat.
std::optional<std::string> default_queue();

}  // namespace platform
