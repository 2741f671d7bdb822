#include "io/source_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "io/device_failure.h"
#include "io/error_messages.h"
#include "io/numbered_error.h"

namespace io {
namespace {

constexpr unsigned char nul = 0x00;
constexpr unsigned char line_feed = 0x0A;
constexpr unsigned char carriage_return = 0x0D;
constexpr unsigned char end_of_data = 0x1A;  // Ctrl-Z, the end of a disk file's text

// The bytes that stop a run of ordinary line bytes: bit 0 on a disk file, bit 1 on a device.
constexpr std::array<unsigned char, 256> special_bytes = [] {
  std::array<unsigned char, 256> table{};
  for (const unsigned char byte : {nul, line_feed, carriage_return}) table[byte] = 3;
  table[end_of_data] = 1;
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
      flags(nul) | flags(line_feed) | flags(carriage_return) | (device ? 0 : flags(end_of_data));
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

#if defined(__GNUC__)
// The same for 16 bytes at `bytes`, with the compiler's vector types: 0 to 15, or 16 for none.
unsigned first_special_of_16(const unsigned char* bytes, bool device) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  Bytes16 block;
  std::memcpy(&block, bytes, sizeof block);
  auto hits = (block == nul) | (block == line_feed) | (block == carriage_return);
  if (!device) hits |= block == end_of_data;
  std::uint64_t halves[2];
  std::memcpy(halves, &hits, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return 16;
  if constexpr (std::endian::native == std::endian::little) {
    return halves[0] != 0 ? static_cast<unsigned>(std::countr_zero(halves[0])) / 8
                          : 8 + static_cast<unsigned>(std::countr_zero(halves[1])) / 8;
  } else {
    const unsigned at = first_special_byte(bytes, device);
    return at < 8 ? at : 8 + first_special_byte(bytes + 8, device);
  }
}
#endif

// Moves the ordinary bytes that follow in the buffer straight into `line`, up to the longest line.
void take_plain_run(Channel& channel, std::string& line) {
  const unsigned char* begin = channel.buffer.data() + channel.read_index;
  const unsigned char* end = channel.buffer.data() + channel.fill_count;
  const unsigned char* stop = begin;
  bool found = false;  // `stop` is at a byte that ends the run
#if defined(__GNUC__)
  while (!found && end - stop >= 16) {
    const unsigned at = first_special_of_16(stop, channel.device);
    stop += at;
    found = at < 16;
  }
#endif
  while (!found && end - stop >= 8) {
    const unsigned at = first_special_byte(stop, channel.device);
    stop += at;
    found = at < 8;
  }
  if (!found) {
    const unsigned char kind = channel.device ? 2 : 1;
    while (stop < end && !(special_bytes[*stop] & kind)) ++stop;
  }
  const std::size_t count = std::min<std::size_t>(stop - begin, max_line_length - line.size());
  line.append(reinterpret_cast<const char*>(begin), count);
  channel.read_index = static_cast<std::uint16_t>(channel.read_index + count);
}

// take_byte for the common case, a byte waiting in the buffer, without a call.
bool take_next(Channel& channel, unsigned char& byte) {
  if (channel.read_index < channel.fill_count && channel.data_left) {
    byte = channel.buffer[channel.read_index];
    if (byte != end_of_data || channel.device) {
      ++channel.read_index;
      return true;
    }
  }
  return take_byte(channel, byte);
}

void collect_line(Channel& channel, unsigned char byte, std::string& line) {
  for (;;) {
    if (byte == carriage_return) {
      unsigned char next = 0;
      if (take_next(channel, next) && next != line_feed) put_back(channel);
      return;
    }
    if (byte == line_feed) return;
    if (byte != nul) {
      if (line.size() == max_line_length) {
        put_back(channel);
        raise_error(err::illegal_function_call);
      }
      // The byte just taken begins the run.
      put_back(channel);
      take_plain_run(channel, line);
    }
    if (!take_next(channel, byte)) return;
  }
}

}  // namespace

bool take_byte(Channel& channel, unsigned char& byte) {
  if (!channel.data_left) return false;
  if (channel.read_index == channel.fill_count) {
    const platform::TransferResult got =
        channel.files->read(channel.handle, reinterpret_cast<char*>(channel.buffer.data()),
                            channel.buffer.size());
    if (got.failure != platform::FileFailure::none) {
      raise_error(transfer_error(got.failure, channel.device));
    }
    channel.fill_count = static_cast<std::uint16_t>(std::min(got.count, channel.buffer.size()));
    channel.read_index = 0;
    if (channel.fill_count == 0) {
      channel.data_left = false;
      return false;
    }
  }
  byte = channel.buffer[channel.read_index++];
  if (byte == end_of_data && !channel.device) {
    put_back(channel);
    channel.data_left = false;
    return false;
  }
  return true;
}

void put_back(Channel& channel) {
  if (channel.read_index > 0) --channel.read_index;
}

bool no_line_left(Channel& channel) {
  unsigned char byte = 0;
  if (!take_next(channel, byte)) return true;
  put_back(channel);
  return false;
}

void next_line(Channel& channel, std::string& line) {
  unsigned char first = 0;
  if (!take_next(channel, first)) raise_error(err::input_past_end);
  line.clear();
  try {
    collect_line(channel, first, line);
  } catch (const std::bad_alloc&) {
    raise_error(err::out_of_string_space);
  } catch (const std::length_error&) {
    raise_error(err::out_of_string_space);
  }
}

}  // namespace io
