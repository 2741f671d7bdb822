#include "listing/job/prnout.h"

#include "io/channels/channels.h"

namespace listing {

void PRNOUT(std::string_view text) { io::binary_write(io::printer_channel, text); }

}  // namespace listing
