#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/errors/file_failure.h"
#include "platform/port/printer_target.h"

// A printer target that the user named (in -o or PRNBAR_LPT1, as a path or a pdf: path), opened
// for a job: an ordinary file is replaced whole, through its links (the links stay), and anything
// else is written in place: a FIFO, a device, a socket, an open file such as /dev/stdout.
namespace platform {

struct NamedTarget {
  // Written in place: the open descriptor, or -1 when the target is a file to replace.
  int fd = -1;
  // Else the ordinary file that the job replaces, perhaps not there yet, every link followed, and
  // the permission bits its replacement takes over.
  std::string file;
  std::optional<mode_t> mode;
  bool file_exists = false;
  // Written in place, a FIFO or device node: a character device, opened without blocking.
  bool device = false;
  FileFailure failure = FileFailure::none;
};

// Opens `path` as posix::named_output decides ("-": standard output, in place). A device or FIFO is
// opened without blocking, so that one that nobody serves fails instead of hanging; a directory is
// access denied. What the shared-directory rules refuse fails as access denied, with the refusal
// kept as the host's reason.
NamedTarget open_named_target(const std::string& path);

// Whether a job on `target` goes to this process's standard output: "-", or a path that leads
// to its descriptor 1 (/dev/stdout, a link to /proc/self/fd/1), as a file or a PDF.
bool goes_to_standard_output(const PrinterTarget& target);

// This process's descriptor `fd`, opened for writing a job in place: an ordinary file or a
// socket shares its place (and offset) with `fd`; a pipe, FIFO or device gets an opening of its
// own that does not block, so that the stall limit holds and `fd` keeps its flags.
int open_own_descriptor(int fd);

}  // namespace platform
