/*
 * Gathers output in a channel's block and sends it to the host in large requests. Appended text is
 * copied into reserved room and committed, and the commit that fills the block triggers the write.
 * Both ways of emptying the block share one helper, which turns host failures into numbered
 * errors.
 */
#include "io/channels/binary_output.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "io/device_failure.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "platform/files/host_files.h"

namespace io {

Channel& binary_channel(Session& session, int number) {
  Channel& channel = session.channels.open(number);
  if (channel.access != Channel::Access::binary) raise_error(err::bad_file_mode);
  return channel;
}

namespace {

// One write request of `bytes` to the host; its failure raises the numbered error.
void write_to_host(Channel& channel, std::string_view bytes) {
  const platform::TransferResult written = channel.files->write(channel.handle, bytes);
  // Counted before the checks, so a partly taken request still moves the position.
  channel.position += written.count;
  if (written.failure != platform::FileFailure::none)
    raise_error(transfer_error(written.failure, channel.device));
  if (written.count < bytes.size()) raise_error(short_write_error(channel.device));
}

}  // namespace

void hand_to_host(Channel& channel) {
  if (channel.output.fill == 0) return;
  // The fill is zeroed before the write, so a later call does not send the same bytes again after
  // a failure.
  write_to_host(channel, {channel.output.bytes.get(), std::exchange(channel.output.fill, 0)});
}

void hand_full_block(Channel& channel) {
  OutputBlock& block = channel.output;
  // With 65,546 bytes in the block, 65,536 go out and 10 move to the front.
  const std::size_t over = block.fill - OutputBlock::size;
  block.fill = 0;  // after a failure the job is lost, and so are the bytes that ran over
  write_to_host(channel, {block.bytes.get(), OutputBlock::size});
  std::memmove(block.bytes.get(), block.bytes.get() + OutputBlock::size, over);
  block.fill = over;
}

void append_to_block(Channel& channel, std::string_view bytes) {
  while (!bytes.empty()) {
    // Never zero, as the fill stays below the block size between requests.
    const std::size_t count = std::min(bytes.size(), OutputBlock::size - channel.output.fill);
    std::memcpy(reserve(channel, count), bytes.data(), count);
    bytes.remove_prefix(count);
    commit(channel, count);
  }
}

}  // namespace io
