#pragma once

#include <string>
#include <string_view>

#include "platform/port/printer_target.h"

// The line on standard error that tells a script why a run ended or a file was skipped, beside
// the console's message: "prnbar: WHAT: REASON".
namespace driver {

// Writes "prnbar: WHAT: REASON" for a failure about `what`. REASON is the host's own reason for
// the failure it mapped last, and the path or command the host named wins over `what`; without
// a host reason, `fallback`. Control bytes are shown as '?'.
void write_failure_line(std::string_view what, std::string_view fallback);

// Forgets a host reason kept since, so that a failure without one of its own is never told
// another's: called before each request whose failure is to be told.
void forget_failure_reason();

// The printer port as a failure line names it: "./LPT1" for the default file, the path of a file
// or a PDF, the command, the network printer, "lp -d QUEUE".
std::string printer_shown(const platform::PrinterTarget& target);

}  // namespace driver
