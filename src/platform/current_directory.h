#pragma once

#include <optional>
#include <string>

// The current directory of drive C:: the host's working directory when the program started.
namespace platform {

// The absolute host path of the current directory; empty when the host could not give it.
const std::string& current_host_directory();

// Takes the host's working directory again as the current directory (for tests that change it).
void reset_current_directory();

// The current directory as a DOS path made of DOS names, without drive and leading backslash
// ("HOME\ANN\SRC", "" for the root); nothing when some component has no DOS name.
std::optional<std::string> current_dos_directory();

}  // namespace platform
