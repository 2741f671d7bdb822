#include "io/channels/channel_table.h"

#include <array>
#include <memory>

#include "io/error_messages.h"
#include "io/numbered_error.h"

namespace io {
namespace {

// Initialised before any code runs, so a lookup is a range check and an index, with no
// guard of a function-local static on every call.
constinit std::array<std::unique_ptr<Channel>, max_channel_number + 1> table{};

std::unique_ptr<Channel>& slot(int number) {
  if (number < 1 || number > max_channel_number) raise_error(err::bad_file_name_or_number);
  return table[static_cast<std::size_t>(number)];
}

}  // namespace

Channel* find_channel(int number) { return slot(number).get(); }

Channel& add_channel(Channel&& channel) {
  std::unique_ptr<Channel>& entry = slot(channel.number);
  entry = std::make_unique<Channel>(std::move(channel));
  return *entry;
}

void remove_channel(int number) { slot(number).reset(); }

}  // namespace io
