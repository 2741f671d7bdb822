#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/port/printer_port.h"
#include "posix/whole_file.h"

// The printer port as a PDF file.
namespace platform {

// A PDF at `path`, drawn from the job by our own renderer at the close and put in place whole,
// on `paper`, titled `title`.
// The renderer must end within `stall_limit` of its last sign of life; `rename` puts the PDF in
// place.
PortOpening open_port_pdf(const std::string& path, PdfPaper paper, std::string_view title,
                          std::chrono::milliseconds stall_limit = default_write_stall_limit,
                          posix::WholeFile::Rename& rename = posix::WholeFile::host_rename());

}  // namespace platform
