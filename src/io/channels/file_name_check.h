#pragma once

#include <string_view>

// The checks a file name passes before a channel hands it to the host.
namespace io {

// 0 when `name` may be opened; else the error it raises: 52 for an empty name, 64 for a wildcard
// or a NUL, or a component longer than a host name can be. Every other byte may stand in a host
// name typed in full (control bytes, bytes from 7Fh up, " + , ; < = > [ ] |, a colon after the
// start), which the lookup takes as that name, so such a component is checked as a host name,
// not as a DOS name. The length of the whole path is not limited: the drive reaches any path
// the host does, and a current directory deeper than a DOS path can be must not make every
// open fail, the printer port's included.
int file_name_error(std::string_view name);

}  // namespace io
