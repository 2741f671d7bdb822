#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dosservices/dos_services.h"
#include "dosservices/row_list.h"
#include "platform/entries/find_data_area.h"

// The directory scan: DOS Find First and Find Next over a filespec, each match kept as
// a raw 22-byte entry (DIRENTRY: attribute, time, date, size, NUL-ended name).
namespace dosservices {

inline constexpr std::size_t findbuf_size = 128;
inline constexpr std::size_t direntry_size = platform::find_layout::entry_size;
inline constexpr std::int16_t all_entries_mask = 0x00FF;

// The scan's transfer area in the data segment: 128 bytes, blanks at the start of every scan;
// the module keeps it, and its entries in ENTRYLIST.
const AddressedText& FINDBUF(DosServices& module);

// Stores, working in `module`, the raw entries of every match in entries slots 1 to count, in the
// order DOS gives them; once the last slot of `entries` is filled, the matches after it are counted
// in `left_out` and not stored, so that the caller can say that the list is not whole. The transfer
// area in force before the call is in force again when it returns, on every path.
void DIRSCAN(DosServices& module, std::string_view filespec, RowList<std::string> entries,
             std::int16_t& count, std::int32_t& left_out);
// The same, for a caller that does not ask how many matches did not fit.
void DIRSCAN(DosServices& module, std::string_view filespec, RowList<std::string> entries,
             std::int16_t& count);

}  // namespace dosservices
