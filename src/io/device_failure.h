#pragma once

#include "platform/files/file_failure.h"

// The error numbers of failed channel requests. A character device (the printer, a pipe, a
// socket) and a disk file report the same host failure under different numbers.
namespace io {

// A failed read, write or close.
int transfer_error(platform::FileFailure failure, bool character_device);
// A write of which the host took fewer bytes than it was given, without naming a failure.
int short_write_error(bool character_device);
// A source file that could not be opened.
int source_open_error(platform::FileFailure failure);
// A printer port that could not be opened.
int printer_open_error(platform::FileFailure failure);

}  // namespace io
