#include "dosservices/offered/getcurdir.h"

#include "dosservices/intcall.h"
#include "dosservices/segment_text.h"
#include "dosservices/traperr.h"

namespace dosservices {
namespace {

constexpr std::size_t path_text_size = 64;

DOSREGS curdir_in;
DOSREGS curdir_out;
std::string curdir_result;

const SegmentText& path_text() {
  static const SegmentText text(path_text_size);
  return text;
}

}  // namespace

std::string GETCURDIR(std::int16_t drive) {
  TRAPERR = 0;
  trapped([] { path_text().fill(' '); });
  clear_block(curdir_in);
  curdir_in.ax = 0x4700;
  curdir_in.dx = drive;
  trapped([] { curdir_in.si = static_cast<std::int16_t>(path_text().offset()); });
  dos_request(curdir_in, curdir_out);
  if (TRAPERR != 0) return curdir_result;
  trapped([] {
    if (carry_set(curdir_out)) {
      curdir_result.clear();
      return;
    }
    std::string text = path_text().read();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    curdir_result = "\\" + text;
  });
  return curdir_result;
}

}  // namespace dosservices
