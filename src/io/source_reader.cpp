#include "io/source_reader.h"

#include <algorithm>
#include <array>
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

// True when one of the 8 bytes at `bytes` stops a run; tests them all at once.
bool holds_special_byte(const unsigned char* bytes, bool device) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  const auto has = [word](unsigned char value) {
    const std::uint64_t match = word ^ (ones * value);  // a zero byte where `value` is
    return ((match - ones) & ~match & highs) != 0;
  };
  return has(nul) || has(line_feed) || has(carriage_return) || (!device && has(end_of_data));
}

// Moves the ordinary bytes that follow in the buffer straight into `line`, up to the longest line.
void take_plain_run(Channel& channel, std::string& line) {
  const unsigned char* begin = channel.buffer.data() + channel.read_index;
  const unsigned char* end = channel.buffer.data() + channel.fill_count;
  const unsigned char* stop = begin;
  const unsigned char kind = channel.device ? 2 : 1;
  while (end - stop >= 8 && !holds_special_byte(stop, channel.device)) stop += 8;
  while (stop < end && !(special_bytes[*stop] & kind)) ++stop;
  const std::size_t count = std::min<std::size_t>(stop - begin, max_line_length - line.size());
  line.append(reinterpret_cast<const char*>(begin), count);
  channel.read_index = static_cast<std::uint16_t>(channel.read_index + count);
}

void collect_line(Channel& channel, unsigned char byte, std::string& line) {
  for (;;) {
    if (byte == carriage_return) {
      unsigned char next = 0;
      if (take_byte(channel, next) && next != line_feed) put_back(channel);
      return;
    }
    if (byte == line_feed) return;
    if (byte != nul) {
      if (line.size() == max_line_length) {
        put_back(channel);
        raise_error(err::illegal_function_call);
      }
      line.push_back(static_cast<char>(byte));
      take_plain_run(channel, line);
    }
    if (!take_byte(channel, byte)) return;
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
  if (!take_byte(channel, byte)) return true;
  put_back(channel);
  return false;
}

void next_line(Channel& channel, std::string& line) {
  unsigned char first = 0;
  if (!take_byte(channel, first)) raise_error(err::input_past_end);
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
