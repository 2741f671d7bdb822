/*
 * Serves the installed HostFiles, or the real one while installed is null.
 */
#include "platform/host_files.h"

namespace platform {
namespace {

HostFiles* installed = nullptr;

}  // namespace

HostFiles& host_files() { return installed ? *installed : real_host_files(); }

HostFiles* install_host_files(HostFiles* files) {
  // Asks host_files(), so the caller gets the real one rather than null when nothing was
  // installed.
  HostFiles* previous = &host_files();
  installed = files;
  return previous;
}

}  // namespace platform
