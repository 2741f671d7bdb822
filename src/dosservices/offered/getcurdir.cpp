/*
 * Has DOS write a drive's current directory into a text in the data segment, then trims the
 * padding and puts a backslash in front. The result is kept in the module, which is what a call
 * with a trapped error returns.
 */
#include "dosservices/offered/getcurdir.h"

#include "dosservices/intcall.h"
#include "dosservices/module.h"
#include "dosservices/segment_text.h"
#include "dosservices/traperr.h"

namespace dosservices {
namespace {

constexpr std::size_t path_text_size = 64;

const SegmentText& path_text() {
  Module& in_use = module();
  return in_use.text(in_use.path_text, path_text_size);
}

}  // namespace

std::string GETCURDIR(std::int16_t drive) {
  Module& m = module();
  m.TRAPERR = 0;
  // Blanks wipe out the path of an earlier call; a longer one would otherwise leave its tail
  // behind the new NUL, where the trimming from the end cannot remove it.
  trapped([] { path_text().fill(' '); });
  clear_block(m.curdir_in);
  m.curdir_in.ax = 0x4700;
  m.curdir_in.dx = drive;
  trapped([&] { m.curdir_in.si = static_cast<std::int16_t>(path_text().offset()); });
  dos_request(m.curdir_in, m.curdir_out);
  if (m.TRAPERR != 0) return m.curdir_result;
  trapped([&] {
    if (carry_set(m.curdir_out)) {
      m.curdir_result.clear();
      return;
    }
    std::string text = path_text().read();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    m.curdir_result = "\\" + text;
  });
  return m.curdir_result;
}

}  // namespace dosservices
