/*
 * Fixes the channel, so callers hand over only session and text.
 */
#include "listing/job/prnout.h"

#include "io/channels/channels.h"

namespace listing {

void PRNOUT(io::Session& session, std::string_view text) {
  io::binary_write(session, io::printer_channel, text);
}

}  // namespace listing
