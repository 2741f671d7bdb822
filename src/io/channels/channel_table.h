#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/files/host_files.h"

// The open channels, known by number from 1 to 255.
namespace io {

inline constexpr int max_channel_number = 255;
inline constexpr std::size_t source_block_size = 64 * 1024;

// The bytes of a binary channel not yet handed to the host: one block of 64 KiB, which goes to the
// host as one write request when it is full, and what is left of it at the close. Room past the
// block takes a text that runs over its end, so that a text can be written in place in one piece;
// what ran over starts the next block.
struct OutputBlock {
  static constexpr std::size_t size = 64 * 1024;
  static constexpr std::size_t most_reserved = 4096;  // the most one text may ask room for

  std::unique_ptr<char[]>
      bytes;             // size + most_reserved, allocated when the channel opens, never cleared
  std::size_t fill = 0;  // below size between requests
};

struct Channel {
  enum class Access { text_input, binary };

  int number = 0;
  Access access = Access::text_input;
  platform::HostFiles* files = nullptr;  // the host files that opened it, which serve its requests
  platform::FileHandle handle = -1;
  bool device = false;  // a character device, not a disk file
  // Text input: bytes read ahead of use, in blocks of 64 KiB; allocated when the channel opens,
  // never cleared.
  std::unique_ptr<unsigned char[]> buffer;
  std::uint32_t fill_count = 0;
  std::uint32_t read_index = 0;
  bool data_left = true;
  // 1Ah bytes that come before the byte at the read index: a run read past to see whether only
  // 1Ah followed, which turned out to be data.
  std::uint64_t ctrl_z_ahead = 0;
  // Binary: bytes handed to the host so far, and those waiting in the block.
  std::uint64_t position = 0;
  OutputBlock output;
};

// The channels of one session, by number.
class ChannelTable {
 public:
  // The open channel `number`; nullptr when it is closed. A number outside 1 to 255 raises
  // error 52.
  Channel* find(int number);
  // The open channel `number`; error 52 when it is closed or the number is outside 1 to 255.
  Channel& open(int number);
  // Records `channel` as open under its number, which must be closed.
  Channel& add(Channel&& channel);
  // Frees the number of an open channel.
  void remove(int number);
  // How many channels are open, so that closing them all can stop at the last one.
  int open_count() const { return open_count_; }

 private:
  std::unique_ptr<Channel>& slot(int number);

  std::array<std::unique_ptr<Channel>, max_channel_number + 1> table_{};
  int open_count_ = 0;
};

}  // namespace io
