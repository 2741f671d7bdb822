#include "io/channels/channels.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "io/channels/channel_table.h"
#include "io/channels/source_reader.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "platform/drive/dos_path.h"
#include "platform/files/host_files.h"

namespace io {
namespace {

using platform::FileFailure;

// The longest name of one entry that the host takes.
constexpr std::size_t max_host_name_length = 255;

// Bytes that neither a DOS name nor a host name can hold, and the wildcards, which name no file.
constexpr std::string_view refused_bytes{"*?\0", 3};

// The checks a file name passes before a channel hands it to the host: 0 when `name` may be
// opened; else the error it raises: 52 for an empty name, 64 for a wildcard or a NUL, or a
// component longer than a host name can be. Every other byte may stand in a host name typed in
// full (control bytes, bytes from 7Fh up, " + , ; < = > [ ] |, a colon after the start), which
// the lookup takes as that name, so such a component is checked as a host name, not as a DOS
// name. The length of the whole path is not limited: the drive reaches any path the host does,
// and a current directory deeper than a DOS path can be must not make every open fail, the
// printer port's included.
int file_name_error(std::string_view name) {
  if (name.empty()) return err::bad_file_name_or_number;
  if (name.find_first_of(refused_bytes) != std::string_view::npos) return err::bad_file_name;
  const platform::DosPathParts parts = platform::split_dos_path(name);
  if (parts.last.size() > max_host_name_length) return err::bad_file_name;
  for (const std::string& directory : parts.directories) {
    if (directory.size() > max_host_name_length) return err::bad_file_name;
  }
  return 0;
}

// Opens a channel after the checks that every open makes; `open` asks the host and `open_error`
// names its failure.
template <typename Open>
void open_checked(Session& session, int number, std::string_view name, Channel::Access access,
                  Open open, int (*open_error)(FileFailure)) {
  if (session.channels.find(number)) raise_error(err::file_already_open);
  platform::HostFiles& files = session.files();
  if (const int error = file_name_error(name); error != 0) raise_error(error);
  const platform::OpenResult opened = open(files);
  if (opened.failure != FileFailure::none) raise_error(open_error(opened.failure));
  Channel channel;
  channel.number = number;
  channel.access = access;
  channel.files = &files;
  channel.handle = opened.handle;
  channel.device = files.is_character_device(opened.handle);
  if (access == Channel::Access::text_input) {
    channel.buffer = std::make_unique_for_overwrite<unsigned char[]>(source_block_size);
  }
  if (access == Channel::Access::binary) {
    channel.output.bytes =
        std::make_unique_for_overwrite<char[]>(OutputBlock::size + OutputBlock::most_reserved);
  }
  session.channels.add(std::move(channel));
}

}  // namespace

void open_source_file(Session& session, int channel, std::string_view name) {
  open_checked(
      session, channel, name, Channel::Access::text_input,
      [name](platform::HostFiles& files) { return files.open_source(name); }, source_open_error);
}

void open_standard_input(Session& session, int channel) {
  open_checked(
      session, channel, "-", Channel::Access::text_input,
      [](platform::HostFiles& files) { return files.open_standard_input(); }, source_open_error);
}

void open_printer(Session& session, int channel, std::string_view name,
                  std::string_view job_title) {
  open_checked(
      session, channel, name, Channel::Access::binary,
      [name, job_title](platform::HostFiles& files) { return files.open_printer(name, job_title); },
      printer_open_error);
}

bool end_of_file(Session& session, int channel) {
  return no_line_left(text_channel(session, channel));
}

bool read_line(Session& session, int channel, std::string& piece) {
  const LinePiece read = next_piece(text_channel(session, channel), piece);
  if (read.text.data() != piece.data()) piece.assign(read.text);
  return read.ends_line;
}

std::string read_line(Session& session, int channel) {
  std::string line;
  std::string piece;
  bool ended = false;
  while (!ended) {
    // A line of 40,000 bytes comes as a piece of 32,766 that returns false and one of 7,234 that
    // returns true.
    ended = read_line(session, channel, piece);
    line += piece;
  }
  return line;
}

Channel& binary_channel(Session& session, int number) {
  Channel& channel = session.channels.open(number);
  if (channel.access != Channel::Access::binary) raise_error(err::bad_file_mode);
  return channel;
}

namespace {

// One write request of `bytes` to the host; its failure raises the numbered error.
void write_to_host(Channel& channel, std::string_view bytes) {
  const platform::TransferResult written = channel.files->write(channel.handle, bytes);
  channel.position += written.count;
  if (written.failure != platform::FileFailure::none)
    raise_error(transfer_error(written.failure, channel.device));
  if (written.count < bytes.size()) raise_error(short_write_error(channel.device));
}

}  // namespace

void hand_to_host(Channel& channel) {
  if (channel.output.fill == 0) return;
  // The fill is zeroed before the request starts, so a close after a failure does not send these
  // bytes twice.
  write_to_host(channel, {channel.output.bytes.get(), std::exchange(channel.output.fill, 0)});
}

void hand_full_block(Channel& channel) {
  OutputBlock& block = channel.output;
  // With a fill of 65,636, the first 65,536 bytes go out and the last 100 move to the front.
  const std::size_t over = block.fill - OutputBlock::size;
  block.fill = 0;  // after a failure the job is lost, and so are the bytes that ran over
  write_to_host(channel, {block.bytes.get(), OutputBlock::size});
  std::memmove(block.bytes.get(), block.bytes.get() + OutputBlock::size, over);
  block.fill = over;
}

void binary_write(Channel& channel, std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), OutputBlock::size - channel.output.fill);
    std::memcpy(reserve(channel, count), bytes.data(), count);
    bytes.remove_prefix(count);
    commit(channel, count);
  }
}

void close_channel(Session& session, int channel) {
  Channel* open = session.channels.find(channel);
  if (!open) return;
  // The bytes still in the block go out first; the channel closes even when they fail, and
  // that failure is the one the close reports.
  int unsent_error = 0;
  if (open->access == Channel::Access::binary) {
    try {
      hand_to_host(*open);
    } catch (const NumberedError& error) {
      unsent_error = error.number();
    }
  }
  // Copied out because the removal below destroys the channel that `open` points to.
  platform::HostFiles& files = *open->files;
  const platform::FileHandle handle = open->handle;
  const bool device = open->device;
  // Removed before the host's close, so the number is free again even when that close fails.
  session.channels.remove(channel);
  const FileFailure failure = files.close(handle);
  if (unsent_error != 0) raise_error(unsent_error);
  if (failure != FileFailure::none) raise_error(transfer_error(failure, device));
}

void close_all_channels(Session& session) {
  int first_error = 0;
  // A close frees its number even when it fails, so the count falls with every open channel met.
  for (int number = 1; number <= max_channel_number && session.channels.open_count() > 0;
       ++number) {
    try {
      close_channel(session, number);
    } catch (const NumberedError& error) {
      if (first_error == 0) first_error = error.number();
    }
  }
  if (first_error != 0) raise_error(first_error);
}

}  // namespace io
