#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_failure.h"
#include "platform/files/cached_file.h"
#include "platform/port/printer_target.h"

// The printer port LPT1: the host file, command, network printer or print queue that
// PRNBAR_LPT1, -o or -P names. Every job reaches its target whole or not at all: a job that
// fails, or that a terminating signal ends, is abandoned by its port's ending.
namespace platform {

struct PortOpening {
  std::unique_ptr<HostFile> file;  // null when the open failed
  FileFailure failure = FileFailure::none;
};

// Opens `target` for writing a job titled `job_title` (the file specifications as typed; a PDF
// drawn from the job carries it). SIGPIPE is ignored from then on: a printer that goes away is a
// failed write, never the end of the program.
PortOpening open_printer_port(const PrinterTarget& target, std::string_view job_title);

// Each kind of target; open_printer_port picks one.
// A host path. An ordinary file (or a new one) gets each job whole: written beside it and renamed
// over it at the close (or written in place where its directory takes no new file but the file
// may be written). A FIFO or device node is written directly. `follow_links` false: the default
// port's file, always a new file renamed into place, whatever stands at `path` (a symbolic link,
// a FIFO, a socket or a device node is replaced, never followed or opened).
PortOpening open_port_file(const std::string& path, bool follow_links);
PortOpening open_port_command(const std::string& command);
PortOpening open_port_socket(const std::string& host, std::uint16_t port, bool port_valid);
// A PDF at `path`, drawn from the job by our own renderer at the close and put in place whole,
// on `paper`, titled `title`.
PortOpening open_port_pdf(const std::string& path, PdfPaper paper, std::string_view title);
// The CUPS queue `queue`: the job drawn as a PDF on the machine's default paper at the close and
// handed to `lp -d QUEUE` as a job named `title`.
PortOpening open_port_queue(const std::string& queue, std::string_view title);

}  // namespace platform
