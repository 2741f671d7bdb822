// One source line as its rows show it, against a model that converts it a character at a time:
// any bytes, so that every way a run of 16-byte windows can start, stop and find text that is
// not UTF-8 is met. The text, the form feeds' places and the control flag must be the model's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codepage/ascii.h"
#include "fuzz_check.h"
#include "listing/text/line_text.h"
#include "support/line_text_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::size_t prefix = 0;
  while (prefix < line.size() && line[prefix] >= 0x20 && line[prefix] <= 0x7E) ++prefix;
  listing::LineText line_text;
  line_text.take(io::LinePiece{line, prefix, true}, false);
  const support::ModelLineText model = support::model_line_text(line);
  FUZZ_CHECK(line_text.text() == model.text);
  FUZZ_CHECK(line_text.cuts() == model.cuts);
  const bool control = std::any_of(model.text.begin(), model.text.end(), [](char c) {
    return codepage::is_control_byte(static_cast<unsigned char>(c));
  });
  FUZZ_CHECK(!control || line_text.may_hold_control_bytes());
  return 0;
}
