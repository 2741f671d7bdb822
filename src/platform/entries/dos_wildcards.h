#pragma once

#include <string>
#include <string_view>

// MS-DOS wildcard matching: a name component becomes an 11-character pattern of 8 name and 3
// extension positions, blank-padded, in which '?' matches any character, a blank pad included.
namespace platform {

inline constexpr std::size_t pattern_width = 11;

bool has_wildcards(std::string_view component);

// The 11-character pattern of a component, upper-cased: '*' fills the rest of its part with '?',
// characters after it in that part and characters beyond 8 or 3 are ignored. "." and ".." give
// the forms of the entries "." and "..". A component with two points gives an empty pattern,
// which matches nothing.
std::string search_pattern(std::string_view component);

// The 11-character form of a DOS name ("README.TXT" gives "README  TXT").
std::string padded_name(std::string_view dos_name);

bool pattern_matches(std::string_view pattern, std::string_view padded);

}  // namespace platform
