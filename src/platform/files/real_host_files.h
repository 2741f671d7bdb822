#pragma once

#include "platform/files/host_files.h"

// The host file services of this host: sources opened through the drive, the printer port
// through its target.
namespace platform {

// The real host, for wrappers that pass requests on to it.
HostFiles& real_host_files();

}  // namespace platform
