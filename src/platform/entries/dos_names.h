#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The names that drive C: shows for host names: valid 8.3 names upper-cased, aliases of the form
// NAME~N.EXT for all others.
namespace platform {

// The widths of the two parts of an 8.3 name.
inline constexpr std::size_t name_width = 8;
inline constexpr std::size_t extension_width = 3;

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

// The DOS names one directory has given, kept for the life of the program, so that a name a scan
// listed still names the same file after the directory changed: a host name keeps its name on
// every later read, and an alias once given is never given to another host name.
class DosNameBook {
 public:
  // The DOS names of the host names of a fresh read of the directory, which must be sorted in
  // byte order; an empty text for a name that cannot be given one. Names seen before keep theirs;
  // new ones are named as assign_dos_names names them, among the names not yet given. A valid
  // name held by a file that is gone passes to a new file of that name.
  std::vector<std::string> name(std::span<const std::string> present);

  // The DOS name of `host_name` where it does not take the names of the whole directory: the
  // name given to it before; else, for a name that is a valid 8.3 name once upper-cased and no
  // device name, the only one of its directory in that case (`sole_in_case`), its upper-cased
  // form when nobody holds that, which it is then given, as `name` would give it. Nothing where
  // the rest of the directory decides.
  std::optional<std::string> name_alone(const std::string& host_name, bool sole_in_case);

  // The host name that holds `dos_name` now, or held it last; null when it was never given.
  const std::string* host_name_of(const std::string& dos_name) const;

 private:
  void give(const std::string& host_name, std::string dos_name);

  std::unordered_map<std::string, std::string> dos_of_host_;  // every host name ever named
  // Every DOS name ever given, with the host name that holds it: a key of dos_of_host_, which
  // stays in place as that map grows, so the name is not copied twice.
  std::unordered_map<std::string, const std::string*> host_of_dos_;
  // The lowest alias number of a base and extension that may be free; it only grows, since a
  // name once given stays given.
  std::unordered_map<std::string, unsigned> next_number_;
};

}  // namespace platform
