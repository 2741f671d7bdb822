#include "io/channels/source_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "io/numbered_error.h"
#include "io/session.h"
#include "io/texts/byte_scans.h"
#include "io/texts/control_byte_scans.h"

namespace io {
namespace {

constexpr unsigned char line_feed = 0x0A;
constexpr unsigned char carriage_return = 0x0D;

// The bytes that stop a run of ordinary line bytes: bit 0 on a disk file, bit 1 on a device.
constexpr std::array<unsigned char, 256> special_bytes = [] {
  std::array<unsigned char, 256> table{};
  for (const unsigned char byte : {line_feed, carriage_return}) table[byte] = 3;
  table[ctrl_z] = 1;
  return table;
}();

// Where in the 8 bytes at `bytes` the first one that stops a run is: 0 to 7, or 8 for none.
// All 8 are tested at once; in a little-endian word the lowest flagged byte is always a true
// match, since a borrow only runs upward from a true match.
unsigned first_special_byte(const unsigned char* bytes, bool device) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  const auto flags = [word](unsigned char value) {
    const std::uint64_t match = word ^ (ones * value);  // a zero byte where `value` is
    return (match - ones) & ~match & highs;
  };
  const std::uint64_t found =
      flags(line_feed) | flags(carriage_return) | (device ? 0 : flags(ctrl_z));
  if (found == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>(std::countr_zero(found)) / 8;
  } else {
    const unsigned char kind = device ? 2 : 1;
    unsigned at = 0;
    while (!(special_bytes[bytes[at]] & kind)) ++at;
    return at;
  }
}

// The first byte from `stop` before `end` that ends or cuts a run of line bytes: a line end, or
// on a disk file a 1Ah; `end` when there is none.
const unsigned char* first_special(const unsigned char* stop, const unsigned char* end,
                                   bool device) {
#if defined(__SSE2__)
  if (end - stop >= byte_blocks::block_size) {
    using byte_blocks::Block;
    if (device) {
      return byte_blocks::first_found(stop, end, [](Block block) {
        return byte_blocks::equal_to_any(block, line_feed, carriage_return);
      });
    }
    return byte_blocks::first_found(stop, end, [](Block block) {
      return byte_blocks::equal_to_any(block, line_feed, carriage_return, ctrl_z);
    });
  }
#endif
  while (end - stop >= 8) {
    const unsigned at = first_special_byte(stop, device);
    stop += at;
    if (at < 8) return stop;
  }
  const unsigned char kind = device ? 2 : 1;
  while (stop < end && !(special_bytes[*stop] & kind)) ++stop;
  return stop;
}

// The line that starts at the read index, when it lies whole in the buffer and ends there in a
// way that needs no more bytes to tell (LF, or CR and the byte after it): handed out as a view,
// the read index moved past its line end. False for every other case, which takes the bytes.
// `outside`: the first byte from the read index that is not printable ASCII.
bool take_line_in_place(Channel& channel, LinePiece& piece, const unsigned char* outside) {
  if (channel.ctrl_z_ahead != 0 || channel.read_index >= channel.fill_count) return false;
  const unsigned char* begin = channel.buffer.get() + channel.read_index;
  const unsigned char* end = channel.buffer.get() + channel.fill_count;
  const unsigned char* stop = outside;
  if (stop < end && *stop != line_feed && *stop != carriage_return)
    stop = first_special(stop, end, channel.device);
  piece.printable_prefix = static_cast<std::size_t>(outside - begin);
  if (stop == end || static_cast<std::size_t>(stop - begin) > max_line_length) return false;
  const unsigned char* next = stop + 1;
  if (*stop == carriage_return) {
    if (next == end) return false;  // an LF may follow in the next block
    if (*next == line_feed) ++next;
  } else if (*stop != line_feed) {
    return false;  // a 1Ah of a disk file: padding or data, as what follows it tells
  }
  piece.text = std::string_view(reinterpret_cast<const char*>(begin),
                                static_cast<std::size_t>(stop - begin));
  piece.ends_line = true;
  channel.read_index = static_cast<std::uint32_t>(next - channel.buffer.get());
  return true;
}

// Reads the next block into the buffer; false at the end of the file.
bool refill(Channel& channel) {
  const platform::TransferResult got = channel.files->read(
      channel.handle, reinterpret_cast<char*>(channel.buffer.get()), source_block_size);
  if (got.failure != platform::FileFailure::none) {
    raise_error(transfer_error(got.failure, channel.device));
  }
  channel.fill_count = static_cast<std::uint32_t>(std::min(got.count, source_block_size));
  channel.read_index = 0;
  if (channel.fill_count == 0) channel.data_left = false;
  return channel.data_left;
}

// With a 1Ah of a disk file at the read index: reads past the run of 1Ah that starts there.
// When the file ends within it, the run was padding and the data ends; otherwise the run is data,
// counted in ctrl_z_ahead, and the read index stands at the byte after it.
void settle_ctrl_z_run(Channel& channel) {
  std::uint64_t run = 0;
  for (;;) {
    while (channel.read_index < channel.fill_count &&
           channel.buffer[channel.read_index] == ctrl_z) {
      ++channel.read_index;
      ++run;
    }
    if (channel.read_index < channel.fill_count) break;
    if (!refill(channel)) return;
  }
  channel.ctrl_z_ahead = run;
}

// Looks at the next byte without taking it; false when the data has ended.
bool peek_slow(Channel& channel, unsigned char& byte) {
  if (channel.ctrl_z_ahead > 0) {
    byte = ctrl_z;
    return true;
  }
  if (!channel.data_left) return false;
  if (channel.read_index == channel.fill_count && !refill(channel)) return false;
  byte = channel.buffer[channel.read_index];
  if (byte == ctrl_z && !channel.device) {
    settle_ctrl_z_run(channel);
    return channel.ctrl_z_ahead > 0;
  }
  return true;
}

// peek_slow for the common case, an ordinary byte waiting in the buffer, without a call.
bool peek(Channel& channel, unsigned char& byte) {
  if (!ordinary_byte_waiting(channel)) return peek_slow(channel, byte);
  byte = channel.buffer[channel.read_index];
  return true;
}

// Takes the byte that peek showed.
void skip(Channel& channel) {
  if (channel.ctrl_z_ahead > 0) {
    --channel.ctrl_z_ahead;
  } else {
    ++channel.read_index;
  }
}

// Moves the line bytes that peek showed to start here into `line`, up to the longest piece: the
// 1Ah run that is data, or the ordinary bytes that follow in the buffer.
void take_run(Channel& channel, std::string& line) {
  const std::size_t room = max_line_length - line.size();
  if (channel.ctrl_z_ahead > 0) {
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(channel.ctrl_z_ahead, room));
    line.append(count, static_cast<char>(ctrl_z));
    channel.ctrl_z_ahead -= count;
    return;
  }
  const unsigned char* begin = channel.buffer.get() + channel.read_index;
  const unsigned char* end = channel.buffer.get() + channel.fill_count;
  // peek showed the first byte to be a line byte
  const unsigned char* stop = first_special(begin + 1, end, channel.device);
  const std::size_t count = std::min<std::size_t>(stop - begin, room);
  line.append(reinterpret_cast<const char*>(begin), count);
  channel.read_index = static_cast<std::uint32_t>(channel.read_index + count);
}

// Collects the bytes of a piece into `line`; true when the line ended.
bool collect_piece(Channel& channel, std::string& line) {
  for (unsigned char byte = 0;;) {
    if (!peek(channel, byte)) return true;
    if (byte == carriage_return) {
      skip(channel);
      if (peek(channel, byte) && byte == line_feed) skip(channel);
      return true;
    }
    if (byte == line_feed) {
      skip(channel);
      return true;
    }
    if (line.size() == max_line_length) return false;
    take_run(channel, line);
  }
}

}  // namespace

bool no_line_left_slow(Channel& channel) {
  unsigned char byte = 0;
  return !peek_slow(channel, byte);
}

const char* utf8_line_end(const Channel& channel, const char* begin, const char* outside,
                          const char* end) {
  if (outside == end || static_cast<unsigned char>(*outside) < 0x80 || channel.ctrl_z_ahead != 0)
    return nullptr;
  const char* const line_end = first_control_byte_widest(outside + 1, end);
  if (line_end == end || *line_end != '\n' ||
      static_cast<std::size_t>(line_end - begin) > max_line_length)
    return nullptr;
  return line_end;
}

LinePiece next_piece_from(Channel& channel, std::string& storage, const char* outside) {
  LinePiece piece;
  if (take_line_in_place(channel, piece, reinterpret_cast<const unsigned char*>(outside)))
    return piece;
  piece.ends_line = next_line(channel, storage);
  piece.text = storage;
  piece.printable_prefix = static_cast<std::size_t>(
      first_outside_printable(storage.data(), storage.data() + storage.size()) - storage.data());
  return piece;
}

bool next_line(Channel& channel, std::string& piece) {
  if (no_line_left(channel)) raise_error(err::input_past_end);
  piece.clear();
  try {
    return collect_piece(channel, piece);
  } catch (const std::bad_alloc&) {
    raise_error(err::out_of_string_space);
  } catch (const std::length_error&) {
    raise_error(err::out_of_string_space);
  }
}

Channel& text_channel(Session& session, int number) {
  Channel& channel = session.channels.open(number);
  if (channel.access != Channel::Access::text_input) raise_error(err::bad_file_mode);
  return channel;
}

}  // namespace io
