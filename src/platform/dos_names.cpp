/*
 * Gives the files of a directory unique DOS names. A host name that is a valid short name once
 * upper-cased keeps that form if it is still free; the others get an alias of base, tilde, number
 * and extension. Real short names are all settled before the first alias, so an alias cannot take
 * a name that a file already has. The result depends on the order of the input, as the earlier
 * name wins.
 */
#include "platform/dos_names.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform {
namespace {

// Seven digits after the tilde leave no room for any name character.
constexpr unsigned max_alias_number = 9'999'999;

bool is_name_character(unsigned char c) {
  // Lower-case letters are not accepted, so callers upper-case the text first.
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
    // Only kept characters count towards the width: "my file.txt" has the base MYFILE, with the
    // blank left out.
    if (result.size() == max_width) break;
    if (c == ' ' || c == '.') continue;
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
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
  // ".profile" has no extension and gives the base PROFIL; "archive.tar.gz" gives ARCHIV and GZ.
  const std::size_t point = host_name.rfind('.');
  const bool has_extension = point != std::string_view::npos && point != 0;
  const std::string_view name = has_extension ? host_name.substr(0, point) : host_name;
  const std::string_view extension = has_extension ? host_name.substr(point + 1) : std::string_view();
  return {alias_characters(name, 6), alias_characters(extension, extension_width)};
}

std::string alias_text(const AliasParts& parts, unsigned number) {
  const std::string digits = std::to_string(number);
  // The base shrinks as the number grows, to keep eight characters: LONGFI~9 is followed by
  // LONGF~10.
  const std::size_t base_width = name_width - 1 - digits.size();
  std::string alias = parts.base.substr(0, base_width) + "~" + digits;
  if (!parts.extension.empty()) alias += "." + parts.extension;
  return alias;
}

}  // namespace

std::string upper_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

bool is_valid_short_name(std::string_view name) {
  const std::size_t point = name.find('.');
  if (point == std::string_view::npos) return is_valid_part(name, name_width);
  // The split is at the first point. A second point falls into the extension and makes it invalid,
  // as does an empty extension.
  return is_valid_part(name.substr(0, point), name_width) &&
         is_valid_part(name.substr(point + 1), extension_width);
}

bool is_device_name(std::string_view name) {
  // The extension does not matter: prn.txt is a device name too.
  const std::string base = upper_ascii(name.substr(0, name.find('.')));
  return base == "LPT1" || base == "PRN";
}

std::vector<std::string> assign_dos_names(std::span<const std::string> host_names) {
  std::vector<std::string> dos_names(host_names.size());
  std::unordered_set<std::string> taken;
  taken.reserve(host_names.size() * 2);
  std::vector<std::size_t> need_alias;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    std::string upper = upper_ascii(host_names[i]);
    // The insertion must be the last test, or a refused name would be marked as taken. With README
    // before readme, the first keeps README and the second becomes README~1.
    if (is_valid_short_name(upper) && !is_device_name(upper) && taken.insert(upper).second) {
      dos_names[i] = std::move(upper);
    } else {
      need_alias.push_back(i);
    }
  }
  // The lowest free number of a base and extension only grows, since names are only ever taken.
  std::unordered_map<std::string, unsigned> next_number;
  for (const std::size_t i : need_alias) {
    const AliasParts parts = alias_parts(host_names[i]);
    // Neither part can contain a point, so the joined key stands for one pair only. The reference
    // keeps the counter going for later names with the same pair.
    unsigned& number = next_number.try_emplace(parts.base + "." + parts.extension, 1).first->second;
    // If the numbers run out, the name stays empty, which tells the caller that there is none.
    while (number <= max_alias_number) {
      std::string alias = alias_text(parts, number++);
      // The counter alone is not enough: the alias may be a real name, and different bases can
      // meet once shortened, as ABCDEF and ABCDEG both give ABCDE~10.
      if (taken.insert(alias).second) {
        dos_names[i] = std::move(alias);
        break;
      }
    }
  }
  return dos_names;
}

}  // namespace platform
