#pragma once

// An output file of prnbar-render, which appears whole or not at all. An ordinary file is a
// posix::WholeFile: written as an unnamed file in the directory of its place and given its name
// there when whole, so that a run that fails, is killed or is ended by a signal leaves the old
// file (or none), never half a new one, and the name may be as long as the file system allows.
// Where the file system has no unnamed files, it is written under a hidden work name beside its
// place instead, which an ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, ...) removes before it
// ends the run, and which a later run removes when a kill left it. The path is followed as
// posix/named_output.h says: through a symbolic link the file it leads to is replaced and the link
// stays, and what is no ordinary file (a FIFO, a device, an open file such as /dev/stdout) is
// written in place, as "-", standard output, is. Output written in place comes out as it is
// made; whoever reads it learns from the exit status whether it is whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "posix/named_output.h"
#include "posix/whole_file.h"

namespace render {

class OutputFile {
 public:
  using Work = posix::WholeFile::Work;

  explicit OutputFile(std::string path, Work work = Work::unnamed_first);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool write(const unsigned char* bytes, std::size_t size);
  // Writes out the rest and puts the file in its place; false (see failure()) when it cannot.
  bool commit();
  // "PATH: reason" for the first thing that went wrong.
  std::string failure() const;

 private:
  bool flush();
  void fail_with(int error);
  void open_in_place(const posix::NamedOutput& output);

  std::string path_;
  std::unique_ptr<posix::WholeFile> file_;  // none for standard output
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
  bool in_place_ = false;  // a FIFO, device or open file, written as the output comes
  std::string refusal_;    // why a shared directory refused the path, if it did
  std::vector<unsigned char> buffer_;
  std::uint64_t written_ = 0;  // the bytes written to the file so far
};

}  // namespace render
