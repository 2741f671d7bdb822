#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/entries/dos_time.h"
#include "platform/tree/host_tree.h"

// What a directory search shows of an entry: its attribute byte, stamp, size and DOS name, and
// whether a search's attribute mask admits it.
namespace platform {

namespace attribute {
inline constexpr std::uint8_t read_only = 0x01;
inline constexpr std::uint8_t hidden = 0x02;
inline constexpr std::uint8_t system = 0x04;
inline constexpr std::uint8_t directory = 0x10;
inline constexpr std::uint8_t archive = 0x20;
}  // namespace attribute

struct FoundEntry {
  std::uint8_t attribute = 0;
  DosStamp stamp;
  std::uint32_t size = 0;
  std::string name;  // NAME.EXT
};

// A host name that starts with a point is hidden, as such names are on the host.
bool is_hidden_name(std::string_view host_name);

// The attribute bits a search knows from a directory's listing alone: directory and hidden.
std::uint8_t listed_attribute(bool is_directory, bool hidden);

// The entry as the search shows it, from the host's present status of it.
FoundEntry describe(const HostStatus& status, std::string_view dos_name, bool hidden);

// Entries without hidden, system or directory bits always match; those bits must be in the mask.
bool admitted(std::uint8_t entry_attribute, std::uint8_t mask);

}  // namespace platform
