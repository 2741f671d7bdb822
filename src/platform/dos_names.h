#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The names that drive C: shows for host names: valid 8.3 names upper-cased, aliases of the form
// NAME~N.EXT for all others.
namespace platform {

// The widths of the two parts of an 8.3 name.
inline constexpr std::size_t name_width = 8;
inline constexpr std::size_t extension_width = 3;

// Changes a to z into A to Z; every other byte stays.
std::string upper_ascii(std::string_view text);

// True for a valid upper-case 8.3 name: 1 to 8 name characters, optionally a point and 1 to 3
// extension characters, each a letter A to Z, a digit or one of ! # $ % & ' ( ) - @ ^ _ ` { } ~.
bool is_valid_short_name(std::string_view name);

// True when `name` (any case) names the printer port: LPT1 or PRN, with or without an extension.
bool is_device_name(std::string_view name);

// The DOS names of one directory's shown entries. `host_names` must be sorted in byte order;
// the result holds the DOS name of each, in the same order, or an empty text for a name that
// cannot be given one. Valid names keep their upper-cased form (the first of names that differ
// only in case), device names and all other names get the lowest free alias, in byte order.
std::vector<std::string> assign_dos_names(std::span<const std::string> host_names);

}  // namespace platform
