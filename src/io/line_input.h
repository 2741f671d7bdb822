#pragma once

#include <string>
#include <string_view>

namespace io {

// Thrown to end the run from deep inside an operation (Ctrl+C at the prompt). The program's
// entry point closes all channels and exits with `status`.
struct EndOfRun {
  int status;
};

// Writes `prompt` unchanged and returns the line the operator types (at most 255 characters),
// exactly as typed. Ctrl+C writes "*Break*", does the key wait and throws EndOfRun{130}. The end
// of redirected input raises error 62.
std::string prompted_line_input(std::string_view prompt);

}  // namespace io
