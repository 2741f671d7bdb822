#include "dosservices/offered/getdiskfree.h"

#include "dosservices/intcall.h"
#include "dosservices/traperr.h"

namespace dosservices {
namespace {

DOSREGS diskfree_in;
DOSREGS diskfree_out;

}  // namespace

void GETDISKFREE(std::int16_t drive, double& sectors, double& bytes, double& free, double& total) {
  TRAPERR = 0;
  clear_block(diskfree_in);
  diskfree_in.ax = 0x3600;
  diskfree_in.dx = drive;
  dos_request(diskfree_in, diskfree_out);
  if (TRAPERR != 0) return;
  sectors = diskfree_out.ax;
  if (sectors == -1) return;
  bytes = word(diskfree_out.cx);
  free = word(diskfree_out.bx);
  total = word(diskfree_out.dx);
}

}  // namespace dosservices
