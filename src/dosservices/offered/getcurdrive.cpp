#include "dosservices/offered/getcurdrive.h"

#include "dosservices/intcall.h"
#include "dosservices/traperr.h"

namespace dosservices {
namespace {

DOSREGS curdrive_in;
DOSREGS curdrive_out;
std::string curdrive_result;

}  // namespace

std::string GETCURDRIVE() {
  TRAPERR = 0;
  clear_block(curdrive_in);
  curdrive_in.ax = 0x1900;
  dos_request(curdrive_in, curdrive_out);
  if (TRAPERR != 0) return curdrive_result;
  trapped([] {
    const unsigned drive = word(curdrive_out.ax) % 256;
    curdrive_result = std::string(1, static_cast<char>(65 + drive)) + ":";
  });
  return curdrive_result;
}

}  // namespace dosservices
