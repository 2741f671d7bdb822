#pragma once

#include <string>
#include <string_view>

namespace io {

class Session;

// Thrown to end the run from deep inside an operation (Ctrl+C at the prompt, a handler that
// ends the run). The driver's run closes all channels and returns `status` as the exit status.
struct EndOfRun {
  int status;
};

// The exit status after Ctrl+C at the prompt.
inline constexpr int break_status = 130;

// Writes `prompt` unchanged and returns the line the operator types (at most 255 characters),
// exactly as typed. Ctrl+C writes "*Break*", does the key wait and throws EndOfRun{break_status}.
// The end of redirected input raises error 62.
std::string prompted_line_input(Session& session, std::string_view prompt);

}  // namespace io
