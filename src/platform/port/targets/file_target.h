#pragma once

#include <chrono>
#include <string>

#include "platform/port/printer_port.h"
#include "posix/whole_file.h"

// The printer port as a host path.
namespace platform {

// A path that the user named is followed: an ordinary file (or a new one) gets each job whole,
// written beside it and renamed over it at the close (or written in place where its directory
// takes no new file but the file may be written); the links that lead to it stay. A FIFO, a
// device node, a socket or an open file (/dev/stdout) is written directly. `follow_links` false:
// the default port's file, always a new file renamed into place, whatever stands at `path` (a
// symbolic link, a FIFO, a socket or a device node is replaced, never followed or opened).
// What is written directly must take each byte within `stall_limit`; `rename` puts a new file
// in place.
PortOpening open_port_file(const std::string& path, bool follow_links,
                           std::chrono::milliseconds stall_limit = default_write_stall_limit,
                           posix::WholeFile::Rename& rename = posix::WholeFile::host_rename());

}  // namespace platform
