#pragma once

// The environment variables the process was started with.
#include <optional>
#include <string>

namespace posix {

// The value of the environment variable `name`; none when it is not set. A variable set to the
// empty text is set.
std::optional<std::string> environment_variable(const std::string& name);

}  // namespace posix
