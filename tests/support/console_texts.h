#pragma once

// What the program shows on a redirected console, written out for the tests.

#include <string>

namespace support {

inline const std::string console_banner =
    "\r\nPRNBAR\r\nLaser Printer Program Listing Utility\r\n\r\n";
inline const std::string printer_message = "\r\nERROR:  Printer not responding.\r\n\r\n";

}  // namespace support
