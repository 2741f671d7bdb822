#pragma once

#include <cstddef>
#include <string_view>

#include "io/channels/channel_table.h"

// Writing into a binary channel's block in place: a caller reserves room, writes its bytes there
// and commits them, so that a text is built where it goes out, without a copy of its own.
namespace io {

class Session;

// The open binary channel `number`: error 52 when it is not open, 54 when it reads text.
Channel& binary_channel(Session& session, int number);

// Hands the bytes waiting in the block to the host as one write request. A failure the host
// reports, or bytes it does not take, raises the numbered error; the block is empty either way.
void hand_to_host(Channel& channel);
// Hands the full block to the host, and keeps what ran over its end as the start of the next.
void hand_full_block(Channel& channel);

// Room for `count` bytes at the end of the block: up to OutputBlock::most_reserved, which may run
// over its end, or any count up to the end itself.
inline char* reserve(Channel& channel, [[maybe_unused]] std::size_t count) {
  return channel.output.bytes.get() + channel.output.fill;
}

// Adds the `count` bytes written where reserve() pointed; a full block goes to the host.
inline void commit(Channel& channel, std::size_t count) {
  channel.output.fill += count;
  if (channel.output.fill >= OutputBlock::size) hand_full_block(channel);
}

// Writes `bytes` unchanged through reserve() and commit(), up to the end of the block at a time,
// so that a text of any length runs over nothing; an empty text adds nothing.
void append_to_block(Channel& channel, std::string_view bytes);

}  // namespace io
