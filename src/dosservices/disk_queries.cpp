/*
 * Asks DOS for the current directory, the current drive and the free space of a disk. Each query
 * clears TRAPERR, fills its own input block, sends it through dos_request and reads the output
 * block only when TRAPERR is still 0. Blocks and text results live in the services, so a trapped
 * error can give back the previous answer.
 */
#include "dosservices/disk_queries.h"

#include "dosservices/dos_services.h"

namespace dosservices {
namespace {

// DOS function 47h writes up to 64 bytes: 63 characters and the closing zero.
constexpr std::size_t path_text_size = 64;

// The first call reserves the room and can throw, so callers stay inside a trapped step.
const AddressedText& path_text(DosServices& m) { return m.text(m.path_text, path_text_size); }

}  // namespace

std::string GETCURDIR(DosServices& m, std::int16_t drive) {
  m.TRAPERR = 0;
  // Blanks wipe the previous path; with them, everything after the new closing zero can be
  // trimmed.
  trapped(m, [&] { path_text(m).fill(' '); });
  clear_block(m.curdir_in);
  m.curdir_in.ax = 0x4700;
  m.curdir_in.dx = drive;
  trapped(m, [&] { m.curdir_in.si = static_cast<std::int16_t>(path_text(m).offset()); });
  dos_request(m, m.curdir_in, m.curdir_out);
  if (m.TRAPERR != 0) return m.curdir_result;
  trapped(m, [&] {
    if (carry_set(m.curdir_out)) {
      m.curdir_result.clear();
      return;
    }
    // All 64 bytes come back: "DOS", a zero and 60 blanks are cut to "DOS". A root leaves nothing,
    // so the result is "\".
    std::string text = path_text(m).read();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    m.curdir_result = "\\" + text;
  });
  return m.curdir_result;
}

std::string GETCURDRIVE(DosServices& m) {
  m.TRAPERR = 0;
  clear_block(m.curdrive_in);
  m.curdrive_in.ax = 0x1900;
  dos_request(m, m.curdrive_in, m.curdrive_out);
  if (m.TRAPERR != 0) return m.curdrive_result;
  trapped(m, [&] {
    // The drive is in the low byte, counted from 0 for A: 2 gives 65 + 2 = 67, "C".
    const unsigned drive = word(m.curdrive_out.ax) % 256;
    m.curdrive_result = std::string(1, static_cast<char>(65 + drive)) + ":";
  });
  return m.curdrive_result;
}

void GETDISKFREE(DosServices& m, std::int16_t drive, double& sectors, double& bytes, double& free,
                 double& total) {
  m.TRAPERR = 0;
  clear_block(m.diskfree_in);
  m.diskfree_in.ax = 0x3600;
  m.diskfree_in.dx = drive;
  dos_request(m, m.diskfree_in, m.diskfree_out);
  if (m.TRAPERR != 0) return;
  // Kept signed so that FFFFh, the answer for a drive that is not valid, reads as -1. The counts
  // below go through word() instead: a stored -25536 is 40000 clusters.
  sectors = m.diskfree_out.ax;
  if (sectors == -1) return;
  bytes = word(m.diskfree_out.cx);
  free = word(m.diskfree_out.bx);
  total = word(m.diskfree_out.dx);
}

}  // namespace dosservices
