#pragma once

#include <string>

namespace io {

// Today's date from the clock as MM-DD-YYYY. The text is made again only when the clock gives
// another date, so a header on every page costs a clock reading and no formatting.
const std::string& date_text();

}  // namespace io
