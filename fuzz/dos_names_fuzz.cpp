// DOS names and aliases of one directory: the host names are the fuzz input's texts between NUL
// bytes. The names given are checked against a model that gives them one by one, in the order
// and by the rules the drive shows them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/cp437.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/entries/dos_names.h"

namespace {

bool is_name_byte(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The characters an alias takes from one part of a host name: blanks and points left out,
// letters upper-cased, every other byte that a DOS name cannot hold as '_', at most `width`.
std::string alias_part(std::string_view part, std::size_t width) {
  std::string out;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += is_name_byte(c) ? c : '_';
  }
  return out.substr(0, width);
}

// The alias with number `number`: the base cut so that base, '~' and the digits fill at most 8.
std::string alias(std::string_view host_name, unsigned number) {
  const std::size_t point = host_name.rfind('.');
  const bool extension = point != std::string_view::npos && point > 0;
  const std::string digits = std::to_string(number);
  std::string text = alias_part(host_name.substr(0, extension ? point : host_name.size()),
                                std::min<std::size_t>(6, 7 - digits.size())) +
                     "~" + digits;
  const std::string ext = extension ? alias_part(host_name.substr(point + 1), 3) : "";
  return ext.empty() ? text : text + "." + ext;
}

bool valid_as_it_stands(const std::string& upper) {
  return platform::is_valid_short_name(upper) && !platform::is_device_name(upper);
}

// The model: names valid as they stand keep their upper-case form, the first in byte order of
// those that differ only in case; then each other name in byte order takes its lowest free alias.
std::vector<std::string> model_names(const std::vector<std::string>& host_names) {
  std::vector<std::string> names(host_names.size());
  std::set<std::string> taken;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    const std::string upper = codepage::ascii_upper_case(host_names[i]);
    if (valid_as_it_stands(upper) && taken.insert(upper).second) names[i] = upper;
  }
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    if (!names[i].empty()) continue;
    for (unsigned number = 1; number <= 9'999'999; ++number) {
      const std::string candidate = alias(host_names[i], number);
      if (taken.insert(candidate).second) {
        names[i] = candidate;
        break;
      }
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A directory holds each host name once; a host name is never empty and has no '/'.
  std::set<std::string> unique;
  for (const std::string_view name : texts_between_nuls(data, size)) {
    if (!name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..")
      unique.emplace(name);
  }
  const std::vector<std::string> host_names(unique.begin(), unique.end());

  const std::vector<std::string> names = platform::assign_dos_names(host_names);
  FUZZ_CHECK(names.size() == host_names.size());
  FUZZ_CHECK(names == model_names(host_names));
  std::set<std::string> seen;
  for (const std::string& name : names) {
    // Every name shown is a valid 8.3 name that is not the printer port, and unique.
    FUZZ_CHECK(platform::is_valid_short_name(name));
    FUZZ_CHECK(!platform::is_device_name(name));
    FUZZ_CHECK(codepage::ascii_upper_case(name) == name);
    FUZZ_CHECK(seen.insert(name).second);
  }
  return 0;
}
