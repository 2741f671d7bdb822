#pragma once

#include <string>
#include <string_view>

namespace driver {

// What standard input is called where a file's name would stand.
inline constexpr std::string_view standard_input_name = "(standard input)";

// A name the user gave, as the console shows it: every byte as given but the control bytes (00h
// to 1Fh, 7Fh, and the C1 controls U+0080 to U+009F in UTF-8), which a terminal would act on,
// each shown as "?".
std::string console_name(std::string_view name);

}  // namespace driver
