#pragma once

#include <chrono>
#include <string>

#include "platform/errors/file_failure.h"
#include "platform/port/printer_target.h"

// Drawing a printer job into a PDF with prnbar-render, in a child, so that prnbar itself never
// loads the drawing libraries.
namespace platform {

// The directory where a job waits that has no place of its own to wait in: TMPDIR, else /tmp.
std::string temporary_directory();

// A new file in `directory` with no name, for a job's stream or its drawing, so that nothing is
// left of it on any path out; -1 with errno set when none can be made.
int open_nameless_file(const std::string& directory);

// Draws the stream in the file `stream_fd`, from its start, into `pdf_fd` with the prnbar-render
// in the directory of the running executable (never one found on the search path), on `paper`
// (the machine's default is the renderer's own, libpaper's), titled `title`. A renderer that is
// missing, fails or is killed leaves a drawing that is not whole: command_failed.
// The renderer must end within `stall_limit` of its last sign of life.
FileFailure draw_pdf(int stream_fd, int pdf_fd, PdfPaper paper, const std::string& title,
                     std::chrono::milliseconds stall_limit);

}  // namespace platform
