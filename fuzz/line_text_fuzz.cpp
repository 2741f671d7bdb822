// One source line as its rows show it, against a model that converts it a character at a time:
// any bytes, so that every way a run of windows can start, stop and find text that is not UTF-8
// is met, through each way of converting windows that the processor runs and through the line's
// own loop alone. The text, the form feeds' places and the control flag must be the model's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codepage/cp437.h"
#include "fuzz_check.h"
#include "listing/text/line_text.h"
#include "support/line_text_model.h"

namespace {

// No windows: the line's own loop converts every character.
bool convert_nothing(const unsigned char*&, const unsigned char*, char*&) { return true; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::size_t prefix = 0;
  while (prefix < line.size() && line[prefix] >= 0x20 && line[prefix] <= 0x7E) ++prefix;
  const support::ModelLineText model = support::model_line_text(line);
  const bool control = std::any_of(model.text.begin(), model.text.end(), [](char c) {
    return codepage::is_control_byte(static_cast<unsigned char>(c));
  });
  static const std::vector<listing::Utf8Windows> ways = [] {
    std::vector<listing::Utf8Windows> all{listing::convert_utf8_windows, convert_nothing};
    for (const listing::Utf8WindowsWay& way : listing::utf8_windows_ways())
      all.push_back(way.convert);
    return all;
  }();
  for (const listing::Utf8Windows way : ways) {
    // Taken twice: first by a LineText whose room must grow for it, then by the same one, with
    // the room made, as every later line of a listing is taken.
    listing::LineText line_text(way);
    for (int take = 0; take < 2; ++take) {
      line_text.take(io::LinePiece{line, prefix, true}, false);
      FUZZ_CHECK(line_text.text() == model.text);
      FUZZ_CHECK(line_text.cuts() == model.cuts);
      FUZZ_CHECK(!control || line_text.may_hold_control_bytes());
    }
    // Taken into a row of its own, room of exactly what it may write, for at most 150 bytes, as
    // the listing takes a line: the same text, at the row only where it fits and no form feed
    // and no control byte is in it.
    std::vector<char> row(listing::LineText::room_in_row(line.size()) + 1);
    const bool in_row =
        line_text.take_into_row(io::LinePiece{line, prefix, true}, false, row.data(), 150);
    FUZZ_CHECK(line_text.text() == model.text);
    FUZZ_CHECK(line_text.cuts() == model.cuts);
    FUZZ_CHECK(!control || line_text.may_hold_control_bytes());
    FUZZ_CHECK(!in_row || (line_text.text().data() == row.data() && model.text.size() <= 150 &&
                           model.cuts.empty() && !control));
  }
  return 0;
}
