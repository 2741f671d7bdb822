#pragma once

// What one source line prints as, worked out a character at a time in the plainest way: the
// yardstick for LineText, which converts the common runs of a line 16 bytes at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "listing/text/line_text.h"
#include "listing/text/pc8.h"
#include "listing/text/utf8.h"

namespace support {

struct ModelLineText {
  std::string text;               // the line's bytes as its rows show them
  std::vector<std::size_t> cuts;  // where its form feeds stood in text
};

// `line` whole, judged as UTF-8 first: a line that is well-formed throughout converts character by
// character to PC-8, any other keeps its bytes. Tabs expand to the stops that count every byte
// written and every form feed; form feeds leave the text and mark where they stood.
inline ModelLineText model_line_text(std::string_view line) {
  bool utf8 = true;
  for (std::size_t at = 0; utf8 && at < line.size();)
    utf8 = listing::decode_character(line, at) != listing::not_utf8;
  ModelLineText model;
  for (std::size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == '\t') {
      model.text.append(listing::blanks_to_tab_stop(model.text.size() + model.cuts.size()), ' ');
      ++at;
    } else if (byte == '\f') {
      model.cuts.push_back(model.text.size());
      ++at;
    } else if (!utf8 || byte < 0x80) {
      model.text += line[at++];
    } else {
      const char32_t c = listing::decode_character(line, at);
      const unsigned char mapped = c < listing::pc8_table_size ? listing::pc8_bytes[c] : 0;
      if (mapped != 0) {
        model.text += static_cast<char>(mapped);
      } else {
        model.text += c == listing::horizontal_ellipsis ? "..." : "?";
      }
    }
  }
  return model;
}

}  // namespace support
