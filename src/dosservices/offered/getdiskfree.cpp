/*
 * Asks DOS for a drive's cluster figures and hands them out as doubles, touching the caller's
 * variables only when the request raised no error.
 */
#include "dosservices/offered/getdiskfree.h"

#include "dosservices/intcall.h"
#include "dosservices/module.h"
#include "dosservices/traperr.h"

namespace dosservices {

void GETDISKFREE(DosServices& m, std::int16_t drive, double& sectors, double& bytes, double& free,
                 double& total) {
  m.TRAPERR = 0;
  clear_block(m.diskfree_in);
  m.diskfree_in.ax = 0x3600;
  m.diskfree_in.dx = drive;
  dos_request(m, m.diskfree_in, m.diskfree_out);
  if (m.TRAPERR != 0) return;
  // The signed reading makes FFFFh come out as -1, the test below; word() keeps the other counts
  // positive up to 65535.
  sectors = m.diskfree_out.ax;
  if (sectors == -1) return;
  bytes = word(m.diskfree_out.cx);
  free = word(m.diskfree_out.bx);
  total = word(m.diskfree_out.dx);
}

}  // namespace dosservices
