/*
 * Holds the one HostFiles in force, set up with the real one, and passes replacements on to it.
 */
#include "platform/files/host_files.h"

#include "platform/files/real_host_files.h"

namespace platform {
namespace {

constinit Replaceable<HostFiles> in_force{real_host_files};

}  // namespace

HostFiles& host_files() { return in_force.current(); }

HostFiles* install_host_files(HostFiles* files) { return in_force.install(files); }

}  // namespace platform
