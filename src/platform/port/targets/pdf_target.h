#pragma once

#include <string>
#include <string_view>

#include "platform/port/printer_port.h"

// The printer port as a PDF file.
namespace platform {

// A PDF at `path`, drawn from the job by our own renderer at the close and put in place whole,
// on `paper`, titled `title`.
PortOpening open_port_pdf(const std::string& path, PdfPaper paper, std::string_view title);

}  // namespace platform
