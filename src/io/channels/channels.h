#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/channels/channel_table.h"

// The program's two file channels, known by number: channel 1 reads one source file at a time as
// text lines, channel 2 carries the printer stream. The channels are those of the session each
// function is handed, or the one found there. Every failure raises a numbered error.
namespace io {

class Session;

inline constexpr int source_channel = 1;
inline constexpr int printer_channel = 2;

// Opens `name` (a DOS path) for reading text lines on `channel`.
void open_source_file(Session& session, int channel, std::string_view name);
// Opens the program's standard input for reading text lines on `channel`, as a source file.
void open_standard_input(Session& session, int channel);
// Opens the printer device `name` ("LPT1") for binary access on `channel`, for a job titled
// `job_title`: the filespecs as typed, which a PDF drawn from the job carries.
void open_printer(Session& session, int channel, std::string_view name,
                  std::string_view job_title = {});

// True when no line is left to read on `channel`.
bool end_of_file(Session& session, int channel);
// Puts the next piece of a line of `channel` into `piece`, replacing what it held: the rest of
// the line without its line end, or its next 32,766 bytes when more is left. Returns true when
// the piece ends its line, false when the next read goes on with it. A caller that keeps one
// string for every piece allocates nothing once it has held the longest.
bool read_line(Session& session, int channel, std::string& piece);
// The next line of `channel` whole, its pieces joined, without its line end.
std::string read_line(Session& session, int channel);

// Writing to a binary channel goes one way: into its block, where a caller reserves room, writes
// its bytes and commits them, so that a text can be built where it goes out, without a copy of its
// own; binary_write() writes a text that is already made the same way.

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

// Appends `bytes` unchanged to the channel's block through reserve() and commit(), up to the end
// of the block at a time, so that a text of any length runs over nothing; an empty text adds
// nothing. The block goes to the host as one write request each time it is full; a failure of
// the host, found when a block goes out, is the failure of the write that filled it.
void binary_write(Channel& channel, std::string_view bytes);

// Closing a channel that is not open is harmless. A binary channel hands the host what is left
// in its block first; a failure there is the failure of the close.
void close_channel(Session& session, int channel);
void close_all_channels(Session& session);

}  // namespace io
