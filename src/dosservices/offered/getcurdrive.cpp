/*
 * Asks DOS for the current drive and keeps the answer as text in the services, where it remains
 * the result if a later call is trapped.
 */
#include "dosservices/offered/getcurdrive.h"

#include "dosservices/intcall.h"
#include "dosservices/module.h"
#include "dosservices/traperr.h"

namespace dosservices {

std::string GETCURDRIVE(DosServices& m) {
  m.TRAPERR = 0;
  clear_block(m.curdrive_in);
  m.curdrive_in.ax = 0x1900;
  dos_request(m, m.curdrive_in, m.curdrive_out);
  if (m.TRAPERR != 0) return m.curdrive_result;
  trapped(m, [&] {
    // Only the low byte holds the drive, 0 for A: 3 gives 68, "D".
    const unsigned drive = word(m.curdrive_out.ax) % 256;
    m.curdrive_result = std::string(1, static_cast<char>(65 + drive)) + ":";
  });
  return m.curdrive_result;
}

}  // namespace dosservices
