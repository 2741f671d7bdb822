#pragma once

#include <string>
#include <string_view>

namespace driver {

// A copy of `text` without the blanks and NULs at its end; those before the last other byte stay.
std::string TRIMNAME(std::string_view text);

}  // namespace driver
