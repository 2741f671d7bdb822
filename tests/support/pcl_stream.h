#pragma once

// The printer stream of a job, written out by hand for the tests: what the job set-up, a page
// header and the job end must send, byte for byte.

#include <string>
#include <vector>

namespace support {

inline const std::string ESC = "\x1b";
inline const std::string CRLF = "\r\n";
inline const std::string FF = "\x0c";

// A byte sent as transparent print data: printed as its glyph, never acted on.
inline std::string transparent(char byte) { return ESC + "&p1X" + byte; }

// The 52 commands of the job set-up, in order.
inline const std::vector<std::string> setup_writes = {
    ESC + "E",         ESC + "&l1O",      ESC + "(10U",      ESC + "(s0p16.6h8.5v0s0b0T",
    ESC + "&f1Y",      ESC + "&f0X",      ESC + "&l6D",      ESC + "&a0L",
    ESC + "&l0E",      ESC + "&l51F",     ESC + "*p0x150Y",  ESC + "*c3150A",
    ESC + "*c150B",    ESC + "*c5G",      ESC + "*c2P",      ESC + "*p0x450Y",
    ESC + "*c3150A",   ESC + "*c150B",    ESC + "*c5G",      ESC + "*c2P",
    ESC + "*p0x750Y",  ESC + "*c3150A",   ESC + "*c150B",    ESC + "*c5G",
    ESC + "*c2P",      ESC + "*p0x1050Y", ESC + "*c3150A",   ESC + "*c150B",
    ESC + "*c5G",      ESC + "*c2P",      ESC + "*p0x1350Y", ESC + "*c3150A",
    ESC + "*c150B",    ESC + "*c5G",      ESC + "*c2P",      ESC + "*p0x1650Y",
    ESC + "*c3150A",   ESC + "*c150B",    ESC + "*c5G",      ESC + "*c2P",
    ESC + "*p0x1950Y", ESC + "*c3150A",   ESC + "*c150B",    ESC + "*c5G",
    ESC + "*c2P",      ESC + "*p0x2250Y", ESC + "*c3150A",   ESC + "*c150B",
    ESC + "*c5G",      ESC + "*c2P",      ESC + "&f1X",      ESC + "&f4X",
};

inline std::string setup_stream() {
  std::string stream;
  for (const std::string& write : setup_writes) stream += write;
  return stream;
}

inline const std::string job_end_stream = ESC + "E";

// The 8 texts of a page header: the page layout, the cursor to row 185, then the header line
// and two blank rows. `gap_before` and `gap_after` are the blanks around the name.
inline std::vector<std::string> header_writes(const std::string& date, int gap_before,
                                              const std::string& name, int gap_after,
                                              const std::string& page) {
  return {ESC + "&l6D",
          ESC + "&a0L",
          ESC + "&l0E",
          ESC + "&l51F",
          ESC + "*p0x185Y",
          date + std::string(gap_before, ' ') + name + std::string(gap_after, ' ') +
              "Page: " + page + CRLF,
          CRLF,
          CRLF};
}

inline std::string header_stream(const std::string& date, int gap_before, const std::string& name,
                                 int gap_after, const std::string& page) {
  std::string stream;
  for (const std::string& write : header_writes(date, gap_before, name, gap_after, page))
    stream += write;
  return stream;
}

}  // namespace support
