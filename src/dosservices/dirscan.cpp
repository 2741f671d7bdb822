#include "dosservices/dirscan.h"

#include "dosservices/dos_services.h"
#include "platform/dos/registers.h"

namespace dosservices {
namespace {

// A text holds at most 32,767 bytes; with its NUL the search text fits here.
constexpr std::size_t search_text_size = 32768;

const AddressedText& search_text(DosServices& m) { return m.text(m.search_text, search_text_size); }

void register_transfer_area(DosServices& m, std::int16_t segment, std::int16_t offset) {
  clear_block(m.scan_in);
  m.scan_in.ax = 0x1A00;
  m.scan_in.ds = segment;
  m.scan_in.dx = offset;
  dos_request(m, m.scan_in, m.scan_out);
}

void register_findbuf(DosServices& m) {
  std::int16_t offset = 0;
  trapped(m, [&] { offset = static_cast<std::int16_t>(FINDBUF(m).offset()); });
  register_transfer_area(m, own_data_segment, offset);
}

void store_entry(DosServices& m, RowList<std::string> entries, std::int16_t& count) {
  ++count;
  trapped(m, [&] {
    entries[static_cast<std::size_t>(count)] =
        FINDBUF(m).read().substr(platform::find_layout::entry, direntry_size);
  });
}

// One Find Next, with FINDBUF registered again before it; false when it found no more or an
// error was caught.
bool find_next(DosServices& m) {
  register_findbuf(m);
  if (m.TRAPERR != 0) return false;
  clear_block(m.scan_in);
  m.scan_in.ax = 0x4F00;
  dos_request(m, m.scan_in, m.scan_out);
  return m.TRAPERR == 0 && !carry_set(m.scan_out);
}

// The matches of the search in FINDBUF after the one it holds, counted by the drive without
// handing them out; false when the request failed or an error was caught.
bool count_rest(DosServices& m, std::int32_t& left_out) {
  register_findbuf(m);
  if (m.TRAPERR != 0) return false;
  clear_block(m.scan_in);
  m.scan_in.ax = static_cast<std::int16_t>(0x4F00 | platform::count_left_subfunction);
  dos_request(m, m.scan_in, m.scan_out);
  if (m.TRAPERR != 0 || carry_set(m.scan_out)) return false;
  const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(m.scan_out.dx)) << 16;
  left_out += static_cast<std::int32_t>(high | static_cast<std::uint16_t>(m.scan_out.ax));
  return true;
}

// Steps 4 to 8: the finds, from FINDBUF registered as the transfer area to the last match; the
// matches that find no slot are counted.
void find_all(DosServices& m, RowList<std::string> entries, std::int16_t& count,
              std::int32_t& left_out) {
  register_findbuf(m);
  if (m.TRAPERR != 0) return;
  clear_block(m.scan_in);
  m.scan_in.ax = 0x4E00;
  m.scan_in.cx = all_entries_mask;
  trapped(m, [&] { m.scan_in.dx = static_cast<std::int16_t>(search_text(m).offset()); });
  dos_request(m, m.scan_in, m.scan_out);
  if (m.TRAPERR != 0) return;
  if (carry_set(m.scan_out)) {
    count = 0;
    return;
  }
  // The match in FINDBUF goes into the next slot while there is one; after that it is counted,
  // and the drive counts the rest.
  do {
    if (static_cast<std::size_t>(count) + 1 >= entries.size()) {
      ++left_out;
      count_rest(m, left_out);
      return;
    }
    store_entry(m, entries, count);
  } while (find_next(m));
}

}  // namespace

const AddressedText& FINDBUF(DosServices& m) { return m.text(m.findbuf, findbuf_size); }

void DIRSCAN(DosServices& m, std::string_view filespec, RowList<std::string> entries,
             std::int16_t& count) {
  std::int32_t left_out = 0;
  DIRSCAN(m, filespec, entries, count, left_out);
}

void DIRSCAN(DosServices& m, std::string_view filespec, RowList<std::string> entries,
             std::int16_t& count, std::int32_t& left_out) {
  m.TRAPERR = 0;
  count = 0;
  left_out = 0;
  clear_block(m.scan_in);
  m.scan_in.ax = 0x2F00;
  dos_request(m, m.scan_in, m.scan_out);
  if (m.TRAPERR != 0) return;
  const std::int16_t saved_segment = m.scan_out.es;
  const std::int16_t saved_offset = m.scan_out.bx;

  trapped(m, [&] { FINDBUF(m).fill(' '); });
  trapped(m, [&] {
    std::string text(filespec);
    if (text.empty() || text.back() != '\0') text += '\0';
    search_text(m).write(text);
  });

  find_all(m, entries, count, left_out);
  register_transfer_area(m, saved_segment, saved_offset);
}

}  // namespace dosservices
