/*
 * Matching works on fixed columns: search_pattern turns what was asked for into 11 characters,
 * padded_name does the same for an entry's name, and pattern_matches compares them place by place.
 * Only the pattern is upper-cased here, so DOS names must arrive in upper case.
 */
#include "platform/entries/dos_wildcards.h"

#include "codepage/cp437.h"
#include "platform/entries/dos_names.h"

namespace platform {
namespace {

// One part of a pattern, blank-padded to `width`.
std::string pattern_part(std::string_view part, std::size_t width) {
  std::string result;
  for (const char c : part) {
    if (result.size() == width) break;
    if (c == '*') {
      result.resize(width, '?');
      break;
    }
    result += c;
  }
  result.resize(width, ' ');
  return result;
}

}  // namespace

bool has_wildcards(std::string_view component) {
  return component.find_first_of("*?") != std::string_view::npos;
}

std::string search_pattern(std::string_view component) {
  if (component == "." || component == "..") return padded_name(component);
  const std::string upper = codepage::ascii_upper_case(component);
  const std::size_t point = upper.find('.');
  // DOS's find fails a name with a second point in it.
  if (point != std::string::npos && upper.find('.', point + 1) != std::string::npos) return {};
  // The views point into `upper`, which must outlive them.
  const std::string_view text = upper;
  const std::string_view name = text.substr(0, point);
  // Without a point the extension is all blanks, so "*" matches only names that have no extension.
  const std::string_view extension =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  return pattern_part(name, name_width) + pattern_part(extension, extension_width);
}

std::string padded_name(std::string_view dos_name) {
  // "." and ".." have no extension: their points are the name.
  const std::size_t point =
      (dos_name == "." || dos_name == "..") ? std::string_view::npos : dos_name.find('.');
  std::string padded(dos_name.substr(0, point));
  padded.resize(name_width, ' ');
  if (point != std::string_view::npos) padded += dos_name.substr(point + 1);
  padded.resize(pattern_width, ' ');
  return padded;
}

bool pattern_matches(std::string_view pattern, std::string_view padded) {
  // The length check turns away the empty pattern of a two-point component and keeps the indexing
  // in range.
  if (pattern.size() != pattern_width || padded.size() != pattern_width) return false;
  for (std::size_t i = 0; i < pattern_width; ++i) {
    if (pattern[i] != '?' && pattern[i] != padded[i]) return false;
  }
  return true;
}

}  // namespace platform
