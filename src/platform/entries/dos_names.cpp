/*
 * Hands out DOS names for the host names of one directory and remembers them. DosNameBook::name
 * works in passes: names already in the book, then names valid once upper-cased, then aliases for
 * the rest. That order matters because '~' is a name character: a file really called FOO~1 gets
 * its own name before an alias of the same read can take it. New names are recorded through give,
 * which fills both maps, host_of_dos_ pointing at keys of dos_of_host_.
 */
#include "platform/entries/dos_names.h"

#include <algorithm>
#include <string>

#include "codepage/cp437.h"

namespace platform {
namespace {

// Seven digits after the tilde leave no room for any name character.
constexpr unsigned max_alias_number = 9'999'999;

// Lower-case letters fail here, so callers upper-case first.
bool is_name_character(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_valid_part(std::string_view part, std::size_t max_width) {
  if (part.empty() || part.size() > max_width) return false;
  for (const char c : part) {
    if (!is_name_character(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Upper-cases, drops blanks and points, and turns every other invalid byte into '_'.
std::string alias_characters(std::string_view part, std::size_t max_width) {
  std::string result;
  for (const char c : part) {
    // The width counts characters kept, so dropped blanks use none of it: "my long file" gives
    // "MYLONG" for a width of 6.
    if (result.size() == max_width) break;
    if (c == ' ' || c == '.') continue;
    const char upper = codepage::ascii_upper(c);
    result += is_name_character(static_cast<unsigned char>(upper)) ? upper : '_';
  }
  return result;
}

struct AliasParts {
  std::string base;       // up to 6 characters
  std::string extension;  // up to 3 characters, may be empty
};

// The extension is what follows the last point, unless that point is the first character.
AliasParts alias_parts(std::string_view host_name) {
  // "archive.tar.gz" splits into ARCHIV and GZ, while ".profile" has no extension and becomes
  // PROFIL.
  const std::size_t point = host_name.rfind('.');
  const bool has_extension = point != std::string_view::npos && point != 0;
  const std::string_view name = has_extension ? host_name.substr(0, point) : host_name;
  const std::string_view extension =
      has_extension ? host_name.substr(point + 1) : std::string_view();
  return {alias_characters(name, 6), alias_characters(extension, extension_width)};
}

// The base shrinks as the number grows: LONGFI gives LONGFI~1, then LONGF~10. `number` must not
// exceed max_alias_number, since an eighth digit would make the unsigned base_width wrap around.
std::string alias_text(const AliasParts& parts, unsigned number) {
  const std::string digits = std::to_string(number);
  const std::size_t base_width = name_width - 1 - digits.size();
  std::string alias = parts.base.substr(0, base_width) + "~" + digits;
  if (!parts.extension.empty()) alias += "." + parts.extension;
  return alias;
}

}  // namespace

bool is_valid_short_name(std::string_view name) {
  // Splitting at the first point is enough: a second one falls into the extension, where a point
  // is no name character. "A." fails too, its extension being empty.
  const std::size_t point = name.find('.');
  if (point == std::string_view::npos) return is_valid_part(name, name_width);
  return is_valid_part(name.substr(0, point), name_width) &&
         is_valid_part(name.substr(point + 1), extension_width);
}

bool is_device_name(std::string_view name) {
  const std::string_view base = name.substr(0, name.find('.'));
  const auto is = [&](std::string_view device) {
    if (base.size() != device.size()) return false;
    for (std::size_t i = 0; i < base.size(); ++i) {
      if (codepage::ascii_upper(base[i]) != device[i]) return false;
    }
    return true;
  };
  return is("LPT1") || is("PRN");
}

std::vector<std::string> assign_dos_names(std::span<const std::string> host_names) {
  return DosNameBook().name(host_names);
}

// The pointer stays good until `name` passes this DOS name on, which erases the old holder's key.
const std::string* DosNameBook::host_name_of(const std::string& dos_name) const {
  const auto it = host_of_dos_.find(dos_name);
  return it == host_of_dos_.end() ? nullptr : it->second;
}

void DosNameBook::give(const std::string& host_name, std::string dos_name) {
  const auto named = dos_of_host_.insert_or_assign(host_name, dos_name).first;
  host_of_dos_.insert_or_assign(std::move(dos_name), &named->first);
}

std::optional<std::string> DosNameBook::name_alone(const std::string& host_name,
                                                   bool sole_in_case) {
  if (const auto known = dos_of_host_.find(host_name); known != dos_of_host_.end())
    return known->second;
  if (!sole_in_case || host_name.size() > name_width + 1 + extension_width) return std::nullopt;
  std::string upper = codepage::ascii_upper_case(host_name);
  // A name held even by a file that is gone is refused here, since only `name` can tell whether
  // its holder is still present.
  if (!is_valid_short_name(upper) || is_device_name(upper) || host_of_dos_.contains(upper))
    return std::nullopt;
  give(host_name, upper);
  return upper;
}

std::vector<std::string> DosNameBook::name(std::span<const std::string> present) {
  // The binary search relies on `present` being sorted in byte order.
  const auto is_present = [&](const std::string& host_name) {
    return std::binary_search(present.begin(), present.end(), host_name);
  };
  std::vector<std::string> dos_names(present.size());
  std::vector<std::size_t> need_name;
  dos_of_host_.reserve(present.size());
  host_of_dos_.reserve(present.size());
  need_name.reserve(dos_of_host_.empty() ? present.size() : 0);
  for (std::size_t i = 0; i < present.size(); ++i) {
    const auto known = dos_of_host_.empty() ? dos_of_host_.end() : dos_of_host_.find(present[i]);
    if (known != dos_of_host_.end()) {
      dos_names[i] = known->second;
    } else {
      need_name.push_back(i);
    }
  }
  std::vector<std::size_t> need_alias;
  for (const std::size_t i : need_name) {
    if (present[i].size() > name_width + 1 + extension_width) {  // too long to be valid as it is
      need_alias.push_back(i);
      continue;
    }
    std::string upper = codepage::ascii_upper_case(present[i]);
    if (!is_valid_short_name(upper) || is_device_name(upper)) {
      need_alias.push_back(i);
      continue;
    }
    // The holder may come from this very read: README sorts before Readme and takes the name, so
    // Readme goes on to an alias.
    const auto holder = host_of_dos_.find(upper);
    if (holder != host_of_dos_.end()) {
      // Only a plain name passes on, and only from a file that is gone; an alias never does.
      const std::string& holder_name = *holder->second;
      if (codepage::ascii_upper_case(holder_name) != upper || is_present(holder_name)) {
        need_alias.push_back(i);
        continue;
      }
      // The name passes on; host_of_dos_ gets the new holder below, before anything reads it.
      dos_of_host_.erase(holder_name);
    }
    dos_names[i] = upper;
    give(present[i], std::move(upper));
  }
  for (const std::size_t i : need_alias) {
    const AliasParts parts = alias_parts(present[i]);
    // Neither part can contain a point, so the one in the key keeps base and extension apart. The
    // reference stays valid in the loop, which adds nothing to next_number_.
    unsigned& number =
        next_number_.try_emplace(parts.base + "." + parts.extension, 1).first->second;
    while (number <= max_alias_number) {
      std::string alias = alias_text(parts, number++);
      // Different bases can meet once shortened: LONGFI and LONGFX both give LONGF~10, so a fresh
      // number alone does not prove the alias free. If the numbers run out, the result stays
      // empty.
      if (!host_of_dos_.contains(alias)) {
        dos_names[i] = alias;
        give(present[i], std::move(alias));
        break;
      }
    }
  }
  return dos_names;
}

}  // namespace platform
