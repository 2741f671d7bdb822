/*
 * Turns names into text fit to show, in two independent ways. For the console, control characters
 * are replaced one at a time; for a job, names are joined until the room runs out, and the rest
 * are only counted.
 */
#include "driver/run/shown_names.h"

#include <string_view>

#include "codepage/readable_text.h"
#include "posix/grouped_digits.h"

namespace driver {

std::string console_name(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    const bool c1_control = byte == 0xC2 && at + 1 < name.size() &&
                            static_cast<unsigned char>(name[at + 1]) >= 0x80 &&
                            static_cast<unsigned char>(name[at + 1]) <= 0x9F;
    if (c1_control) ++at;
    shown += byte < 0x20 || byte == 0x7F || c1_control ? '?' : static_cast<char>(byte);
  }
  return shown;
}

std::string job_title(const std::vector<std::string>& filespecs) {
  std::string title;
  std::size_t characters = 0;
  std::size_t named = 0;
  bool cut = false;
  for (; named < filespecs.size(); ++named) {
    // Only the start of a FILESPEC can go in, so no more than that is made readable.
    const std::string text = codepage::readable_text(
        std::string_view(filespecs[named]).substr(0, 4 * job_title_room + 4));
    // The joining blank counts too: a 12-character name costs 12 when first and 13 after that.
    const std::size_t length = codepage::character_count(text) + (named > 0 ? 1 : 0);
    if (characters + length > job_title_room) {
      // Only the first name is ever cut; a later one that does not fit is left out whole, along
      // with those after it.
      if (named == 0) {
        title = std::string(codepage::first_characters(text, job_title_room)) + "...";
        ++named;
        cut = true;
      }
      break;
    }
    if (named > 0) title += ' ';
    title += text;
    characters += length;
  }
  // The loop stops with `named` at the first name left out, so 10,000 names with 2 shown leave
  // 9,998.
  const std::size_t left_out = filespecs.size() - named;
  if (left_out == 0) return title;
  return title + (cut ? " and " : " ... and ") +
         posix::grouped_digits(static_cast<long long>(left_out)) + " more";
}

}  // namespace driver
