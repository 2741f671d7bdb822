// The wildcard matcher: a search component against a DOS name, compared with a matcher that
// works on the two texts directly, plus the laws every pattern keeps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/cp437.h"
#include "fuzz_check.h"
#include "platform/entries/dos_names.h"
#include "platform/entries/dos_wildcards.h"

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// One part of a component against one part of a name, position by position over `width`
// places: a '*' ends the comparison with a match, '?' takes any character or the blank pad,
// anything else must equal the name's character there (blank past its end).
bool part_matches(std::string_view pattern, std::string_view name, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    const char p = i < pattern.size() ? upper(pattern[i]) : ' ';
    if (p == '*') return true;
    const char c = i < name.size() ? name[i] : ' ';
    if (p != '?' && p != c) return false;
  }
  return true;
}

std::string_view before_point(std::string_view text) { return text.substr(0, text.find('.')); }
std::string_view after_point(std::string_view text) {
  const std::size_t point = text.find('.');
  return point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
}

// The name that the fuzz input's second text stands for: itself when it is a valid 8.3 name
// once upper-cased, else the alias the drive would give it.
std::string dos_name_of(std::string_view host_name) {
  const std::string upper_name = codepage::ascii_upper_case(host_name);
  if (platform::is_valid_short_name(upper_name)) return upper_name;
  const std::vector<std::string> names{std::string(host_name)};
  return platform::assign_dos_names(names).front();
}

bool matches(std::string_view component, std::string_view dos_name) {
  const std::string pattern = platform::search_pattern(component);
  FUZZ_CHECK(pattern.size() == platform::pattern_width);
  return platform::pattern_matches(pattern, platform::padded_name(dos_name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view component = input.substr(0, split);
  const std::string_view host_name =
      split == std::string_view::npos ? std::string_view("A") : input.substr(split + 1);
  const std::string dos_name = dos_name_of(host_name);
  if (dos_name.empty()) return 0;
  FUZZ_CHECK(platform::padded_name(dos_name).size() == platform::pattern_width);

  // A component with one point at most (other than "." and "..") has a plain meaning: its name
  // part against the name's, its extension part against the extension.
  const bool one_point = component.find('.') == component.rfind('.');
  if (one_point && component != ".") {
    const bool expected = part_matches(before_point(component), before_point(dos_name), 8) &&
                          part_matches(after_point(component), after_point(dos_name), 3);
    FUZZ_CHECK(matches(component, dos_name) == expected);
  }

  // Case never matters; every name matches itself, "*.*" and "????????.???"; "*" matches just
  // the names without an extension.
  FUZZ_CHECK(platform::search_pattern(component) ==
             platform::search_pattern(codepage::ascii_upper_case(component)));
  FUZZ_CHECK(matches(dos_name, dos_name));
  FUZZ_CHECK(matches("*.*", dos_name));
  FUZZ_CHECK(matches("????????.???", dos_name));
  FUZZ_CHECK(matches("*", dos_name) == after_point(dos_name).empty());
  FUZZ_CHECK(platform::has_wildcards(component) ==
             (component.find_first_of("*?") != std::string_view::npos));
  return 0;
}
