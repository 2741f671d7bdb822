#pragma once

#include <string>
#include <string_view>

#include "io/texts/text_rules.h"

// The text operations that the program uses, under the rules of text_rules.h.
namespace io {

std::string join(std::string_view first, std::string_view second);
// Changes a to z into A to Z; every other byte stays.
std::string upper_case(std::string_view text);

}  // namespace io
