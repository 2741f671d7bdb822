#pragma once

#include <cstdint>
#include <string_view>

namespace listing {

// Starts a page: the page layout, the cursor to the header row, and the header line of date,
// centred upper-case file name and page number, followed by two blank rows.
void PAGEHEADER(std::string_view file_name, std::int32_t page_number);

}  // namespace listing
