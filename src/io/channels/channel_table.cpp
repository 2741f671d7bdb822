/*
 * Keeps open channels in a table indexed by number, with each access going through one range check
 * and a count kept in step.
 */
#include "io/channels/channel_table.h"

#include "io/numbered_error.h"

namespace io {

std::unique_ptr<Channel>& ChannelTable::slot(int number) {
  if (number < 1 || number > max_channel_number) raise_error(err::bad_file_name_or_number);
  return table_[static_cast<std::size_t>(number)];
}

Channel* ChannelTable::find(int number) { return slot(number).get(); }

Channel& ChannelTable::open(int number) {
  Channel* channel = find(number);
  if (!channel) raise_error(err::bad_file_name_or_number);
  return *channel;
}

Channel& ChannelTable::add(Channel&& channel) {
  std::unique_ptr<Channel>& entry = slot(channel.number);
  if (!entry) ++open_count_;
  entry = std::make_unique<Channel>(std::move(channel));
  return *entry;
}

// Frees the channel's buffers but does not close its host handle, which the caller must have
// copied beforehand.
void ChannelTable::remove(int number) {
  std::unique_ptr<Channel>& entry = slot(number);
  if (entry) --open_count_;
  entry.reset();
}

}  // namespace io
