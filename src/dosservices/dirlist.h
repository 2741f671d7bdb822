#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dosservices/dos_services.h"
#include "dosservices/row_list.h"

// The directory listing: the entries that a filespec with the DOS wildcards matches,
// decoded into rows of six parallel lists.
namespace dosservices {

// Writes row i (1 to count) of each list for the i-th match: name without the point and
// extension, extension ("" when none), attribute byte, size in bytes, date "MM-DD-YY" and time
// "HH:MM". The lists are the caller's (arrays such as std::array<std::string, 513>, or SlotLists
// that take room as rows come); slot 0 is never written, and no slot beyond a list's end: at
// most 256 rows, and no more than the shortest list has slots after slot 0. When nothing matches or
// an error was caught, count and the lists are not written at all, so a count preset to 0 reads as
// no rows. Sets `left_out` to the number of matches that got no row: those past the 256th, and
// those past the end of the shortest list. 0 when an error was caught.
void DIRLIST(DosServices& module, std::string_view filespec, RowList<std::string> names,
             RowList<std::string> extensions, RowList<std::int16_t> attributes,
             RowList<double> sizes, RowList<std::string> dates, RowList<std::string> times,
             std::int16_t& count, std::int32_t& left_out);

// The same listing without the count of the matches left out: the same rows and count. Offered
// to callers of the DOS-call interface; the program itself does not call it. Kept, with its
// tests, as part of that interface.
void DIRLIST(DosServices& module, std::string_view filespec, RowList<std::string> names,
             RowList<std::string> extensions, RowList<std::int16_t> attributes,
             RowList<double> sizes, RowList<std::string> dates, RowList<std::string> times,
             std::int16_t& count);

}  // namespace dosservices
