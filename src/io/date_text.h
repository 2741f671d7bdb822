#pragma once

#include <string>

namespace io {

// Today's date from the host clock as MM-DD-YYYY.
std::string date_text();

}  // namespace io
