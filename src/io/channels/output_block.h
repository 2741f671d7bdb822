#pragma once

#include <cstddef>
#include <memory>

// The bytes of a binary channel not yet handed to the host: one block of 64 KiB, which goes to the
// host as one write request when it is full, and what is left of it at the close.
namespace io {

struct OutputBlock {
  static constexpr std::size_t size = 64 * 1024;

  std::unique_ptr<char[]> bytes;  // allocated when the channel opens, never cleared
  std::size_t fill = 0;
};

}  // namespace io
