#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/channels/channel_table.h"
#include "io/texts/byte_scans.h"

// Text lines read from a source channel. CR, CR LF and LF each end a line; every other byte is
// part of it, NUL included. On a disk file 1Ah ends the data only where nothing but 1Ah follows
// it, the padding that DOS editors left; anywhere else, and on a device, it is an ordinary byte.
namespace io {

class Session;

// The most bytes of a line that one read returns; a longer line comes in pieces of this size.
inline constexpr std::size_t max_line_length = 32766;

// The open text channel `number`: error 52 when it is not open, 54 when it is binary.
Channel& text_channel(Session& session, int number);

// On a disk file, the padding after the text; on a device an ordinary byte.
inline constexpr unsigned char ctrl_z = 0x1A;

// True when the byte at the read index waits in the block and stands as it is: not a 1Ah of a
// disk file, which may start its padding. Most looks at what comes next end here.
inline bool ordinary_byte_waiting(const Channel& channel) {
  return channel.read_index < channel.fill_count && channel.ctrl_z_ahead == 0 &&
         (channel.buffer[channel.read_index] != ctrl_z || channel.device);
}
// no_line_left for every other case: reads ahead as it needs to.
bool no_line_left_slow(Channel& channel);

// True when no byte is left to read.
inline bool no_line_left(Channel& channel) {
  return !ordinary_byte_waiting(channel) && no_line_left_slow(channel);
}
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

  // Every byte of text is printable ASCII, 20h to 7Eh.
  bool printable() const { return printable_prefix == text.size(); }
};
// next_piece past the printable start of the piece, which ends at `outside`: the first byte from
// the read index that is not printable ASCII, or the end of the bytes in the block.
LinePiece next_piece_from(Channel& channel, std::string& storage, const char* outside);

// Where the line from `begin` ends when `outside` is a byte from 80h, and the line lies in the
// block and ends in LF with no other control byte before it: the LF, found by one scan for control
// bytes from `outside`. Null for every other case. Out of line, so that the printable line's path
// keeps its registers.
const char* utf8_line_end(const Channel& channel, const char* begin, const char* outside,
                          const char* end);

// The next piece, as next_line takes it, handed out as a view: into the channel's block where the
// line lies whole in it (the common case, which copies nothing), else into `storage`. Most lines
// lie in the block and end in LF with no other control byte before it, and are handed out here:
// a printable one without a call, a UTF-8 one after one short call to find its end.
[[gnu::always_inline]] inline LinePiece next_piece(Channel& channel, std::string& storage) {
  const char* const block = reinterpret_cast<const char*>(channel.buffer.get());
  const char* const begin = block + channel.read_index;
  const char* const end = block + channel.fill_count;
  const char* const outside = first_outside_printable(begin, end);
  if (outside == end || *outside != '\n' || channel.ctrl_z_ahead != 0 ||
      static_cast<std::size_t>(outside - begin) > max_line_length) [[unlikely]] {
    if (const char* const line_end = utf8_line_end(channel, begin, outside, end)) {
      channel.read_index = static_cast<std::uint32_t>(line_end + 1 - block);
      return LinePiece{std::string_view(begin, static_cast<std::size_t>(line_end - begin)),
                       static_cast<std::size_t>(outside - begin), true};
    }
    return next_piece_from(channel, storage, outside);
  }
  channel.read_index = static_cast<std::uint32_t>(outside + 1 - block);
  const auto length = static_cast<std::size_t>(outside - begin);
  return LinePiece{std::string_view(begin, length), length, true};
}

}  // namespace io
