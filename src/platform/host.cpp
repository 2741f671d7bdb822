/*
 * Fills a Host with pointers to services; its other members keep their defaults.
 */
#include "platform/host.h"

#include "platform/terminal/terminal.h"

namespace platform {

Host real_host() { return Host{&real_host_tree(), &host_terminal(), &host_clock()}; }

}  // namespace platform
