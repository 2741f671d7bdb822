#pragma once

#include <string_view>

#include "listing/trap.h"

namespace listing {

// Prints the source file open on the source channel as pages: a header on every page, one
// numbered row per line with a continuation row past 150 characters, a page break after 40
// rows. Returns at the end of the file, with the printer-error trap active; the caller's form
// feed ends the last page. Before each end-of-file test and read the read-error trap becomes
// active, before each output the printer-error trap.
void list_file(std::string_view file_name, Trap& active_trap);

// The printer text of one source line: its number field, the first 150 bytes and CR LF, then
// for a longer line 7 blanks, all the rest and CR LF. Escape bytes go out as transparent print
// data, so a listed file can never send commands to the printer.
std::string listing_rows(std::string_view line_number_field, std::string_view line);

}  // namespace listing
