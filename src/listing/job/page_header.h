#pragma once

#include <cstdint>
#include <string_view>

namespace io {
class Session;
}  // namespace io

namespace listing {

// Starts a page on the session's printer channel: the page layout, the cursor to the header row, and the header line of date,
// centred upper-case file name and page number, followed by two blank rows.
void PAGEHEADER(io::Session& session, std::string_view file_name, std::int32_t page_number);

}  // namespace listing
