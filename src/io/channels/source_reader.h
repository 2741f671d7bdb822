#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/channels/channel_table.h"

// Text lines read from a source channel. CR, CR LF and LF each end a line; every other byte is
// part of it, NUL included. On a disk file 1Ah ends the data only where nothing but 1Ah follows
// it, the padding that DOS editors left; anywhere else, and on a device, it is an ordinary byte.
namespace io {

class Session;

// The most bytes of a line that one read returns; a longer line comes in pieces of this size.
inline constexpr std::size_t max_line_length = 32766;

// The open text channel `number`: error 52 when it is not open, 54 when it is binary.
Channel& text_channel(Session& session, int number);

// True when no byte is left to read.
bool no_line_left(Channel& channel);
// Puts the next piece of a line into `piece`, replacing what it held (its capacity is kept): the
// rest of the line without its line end, or its next max_line_length bytes when more is left.
// Returns true when the piece ends its line; false when the line goes on, and the next read
// returns at least one more byte of it. Error 62 when no byte is left.
bool next_line(Channel& channel, std::string& piece);

// A piece of a line as next_piece hands it out.
struct LinePiece {
  std::string_view text;             // valid until the next request on the channel
  std::size_t printable_prefix = 0;  // how many bytes at the start of text are printable ASCII
  bool ends_line = true;             // as next_line returns it
  bool printable = false;            // every byte of text is printable ASCII, 20h to 7Eh
};
// The next piece, as next_line takes it, handed out as a view: into the channel's block where the
// line lies whole in it (the common case, which copies nothing), else into `storage`.
LinePiece next_piece(Channel& channel, std::string& storage);

}  // namespace io
