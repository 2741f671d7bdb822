#pragma once

#include <string>

#include "io/channel_table.h"

// Text lines read from a source channel. CR, CR LF and LF each end a line; NUL is dropped; on a
// disk file the first 1Ah ends the data.
namespace io {

// The longest line a source channel returns; one byte more raises error 5.
inline constexpr std::size_t max_line_length = 32766;

// Takes the next byte into `byte`; false when the data has ended. Reads the file in blocks of 512.
bool take_byte(Channel& channel, unsigned char& byte);
// Steps back over the byte just taken, so that the next take sees it again.
void put_back(Channel& channel);

// True when no byte is left to read.
bool no_line_left(Channel& channel);
// Puts the next line without its line end into `line`, replacing what it held (its capacity is
// kept); error 62 when no byte is left.
void next_line(Channel& channel, std::string& line);

}  // namespace io
