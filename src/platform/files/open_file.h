#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/errors/file_failure.h"
#include "platform/files/host_files.h"

namespace platform {

// How a printer job ends on its kind of target, once the host file has handed over the bytes it
// held. Each kind of port gives its own: a file is renamed into place, a command is waited for,
// a network printer is waited for until it closes the connection.
class PortEnding {
 public:
  virtual ~PortEnding() = default;

  // The host has taken `size` bytes of the job so far. An ending that writes its file out to
  // the disk at the delivery may start on what is written meanwhile; the others have nothing to
  // do.
  virtual void written(std::uint64_t size) { static_cast<void>(size); }
  // Delivers a job whose every byte the host took, and closes `fd`; the failure found then.
  virtual FileFailure deliver(int fd) = 0;
  // Ends a job that failed with `why`, or was never closed (`why` other), so that no part of it
  // passes for a whole job, and closes `fd`; a failure that the target reports besides.
  virtual FileFailure abandon(int fd, FileFailure why) = 0;
};

// How long a character device may take no byte of a write before the write fails as "not
// ready": a printer that is off, or a pipe or socket whose reader stopped reading. The close of
// a printer command or a network printer waits as long for the job to be taken. A run's host
// gives the limit (platform/host.h); tests make it short.
inline constexpr std::chrono::milliseconds default_write_stall_limit{120'000};

// One open file of the host: a source, read as the channel asks, or a printer job, written as
// the channel hands it its blocks, each request straight to the host. A character device (a
// pipe, a socket, a FIFO, a device node) is written without blocking, as long as it keeps taking
// bytes within the stall limit. A write that failed makes the job fail: its close abandons the
// job instead of delivering it, and so does the end of a file that was never closed.
class OpenFile {
 public:
  enum class Use { reading, writing };

  // Takes over the open descriptor `fd`. `ending` ends a printer job on its kind of target; none
  // for a plain file or device, which is only closed. A write to a character device fails when
  // the device takes no byte for `stall_limit`.
  OpenFile(int fd, Use use, std::unique_ptr<PortEnding> ending = nullptr,
           std::chrono::milliseconds stall_limit = default_write_stall_limit);
  // What the opener of a descriptor has found already: whether it is a character device. Its
  // blocking is then as its use needs (a source and a disk file blocking, a device written
  // without blocking).
  struct Known {
    bool character_device = false;
  };
  // Takes over `fd` as above, asking the host nothing more of it.
  OpenFile(int fd, Use use, Known known,
           std::chrono::milliseconds stall_limit = default_write_stall_limit);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  TransferResult read(char* buffer, std::size_t size);
  TransferResult write(std::string_view bytes);
  // Ends the file: delivers a job in which nothing failed, abandons one that failed; the failure
  // found then (a failed write was reported by its own request).
  FileFailure close();
  bool is_character_device() const { return character_device_; }
  bool is_writing() const { return use_ == Use::writing; }

 private:
  FileFailure end(FileFailure failure);

  int fd_;
  Use use_;
  std::unique_ptr<PortEnding> ending_;
  std::chrono::milliseconds stall_limit_;
  bool character_device_;
  FileFailure failed_ = FileFailure::none;  // the failure of an earlier write
  std::uint64_t written_ = 0;               // the bytes the host has taken
};

// Small steps on host descriptors that the host file and the printer ports share.

// Makes requests on `fd` wait (true) or return at once when the host cannot take them (false);
// returns 0 or the host error.
int set_blocking(int fd, bool blocking);

// Closes `fd`; the failure the host reports for the last bytes, if any. An interrupted close has
// closed the descriptor all the same.
FileFailure close_descriptor(int fd);

}  // namespace platform
