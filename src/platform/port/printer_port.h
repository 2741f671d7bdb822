#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/cached_file.h"
#include "platform/files/file_failure.h"
#include "platform/port/port_replacement.h"
#include "platform/port/printer_target.h"

// The printer port LPT1: the host file, command, network printer or print queue that
// PRNBAR_LPT1, -o or -P names. Every job reaches its target whole or not at all: a job that
// fails, or that a terminating signal ends, is abandoned by its port's ending.
namespace platform {

struct PortOpening {
  std::unique_ptr<CachedFile> file;  // null when the open failed
  FileFailure failure = FileFailure::none;
};

// Opens `target` for writing a job titled `job_title` (the filespecs as typed; a PDF
// drawn from the job carries it). SIGPIPE is ignored from then on: a printer that goes away is a
// failed write, never the end of the program.
// A target that takes no byte for `stall_limit` is a printer that is not ready; `rename` puts a
// job that replaces a file in its place.
PortOpening open_printer_port(const PrinterTarget& target, std::string_view job_title,
                              std::chrono::milliseconds stall_limit = default_write_stall_limit,
                              JobRename& rename = host_rename());

}  // namespace platform
