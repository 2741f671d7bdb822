#pragma once

// The plain host file calls of a program that reads a file through and writes one as it comes:
// each retried after a signal, each telling a failure by the host's error number.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace posix {

// Opens what stands at `path` (a FIFO, a device: nothing is made) for writing into it as it is;
// with `follow` false a last link is not followed. A descriptor, or -1 with errno set.
int open_in_place(const std::string& path, bool follow);
// A descriptor of its own for the open file `fd`, or -1 with errno set.
int duplicate_descriptor(int fd);
// Writes all `size` bytes to `fd`; 0, or the host error (EIO when the file takes nothing).
int write_all(int fd, const unsigned char* bytes, std::size_t size);
// Writes all of `text` to `fd` (a message on standard error, say), as write_all.
int write_text(int fd, std::string_view text);
// Closes `fd`, a file written to; 0 or the host error. An interrupted close counts as done: the
// host has closed the descriptor all the same, and what was written stays written.
int close_written(int fd);

// Hands each piece of the file at `path` ("-": standard input, left open) to `take`, in order,
// to its end; 0, or the host error that stopped the reading.
int read_through(const std::string& path,
                 const std::function<void(const unsigned char*, std::size_t)>& take);

// Whether `path` is an ordinary file that can be read and holds at most `largest` bytes. It is
// opened without blocking, so that a FIFO there is refused rather than waited on.
bool small_readable_file(const char* path, off_t largest);

}  // namespace posix
