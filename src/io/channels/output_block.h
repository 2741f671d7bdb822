#pragma once

#include <cstddef>
#include <memory>

// The bytes of a binary channel not yet handed to the host: one block of 64 KiB, which goes to the
// host as one write request when it is full, and what is left of it at the close. Room past the
// block takes a text that runs over its end, so that a text can be written in place in one piece;
// what ran over starts the next block.
namespace io {

struct OutputBlock {
  static constexpr std::size_t size = 64 * 1024;
  static constexpr std::size_t most_reserved = 4096;  // the most one text may ask room for

  std::unique_ptr<char[]>
      bytes;             // size + most_reserved, allocated when the channel opens, never cleared
  std::size_t fill = 0;  // below size between requests
};

}  // namespace io
