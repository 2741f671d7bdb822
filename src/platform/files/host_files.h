#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/errors/file_failure.h"

// The host file services the channels stand on, behind one interface so that tests can put a
// scripted host, or a wrapper that fails chosen requests, in place of the real one.
namespace platform {

// Names one open file of a HostFiles; valid until it is closed.
using FileHandle = int;

struct OpenResult {
  FileHandle handle = -1;
  FileFailure failure = FileFailure::none;
};

struct TransferResult {
  std::size_t count = 0;  // bytes read or taken, also when the request failed part of the way
  FileFailure failure = FileFailure::none;
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;

  // Opens the file that the DOS path `dos_name` names, for reading. The printer port and its own
  // file are never sources: opening them fails with not_found.
  virtual OpenResult open_source(std::string_view dos_name) = 0;
  // Opens the program's standard input for reading as a source, as it stands: a pipe, a
  // terminal or a file, read from where it is. Closing it leaves the program's standard input
  // open.
  virtual OpenResult open_standard_input() = 0;
  // Opens the printer port that `dos_name` names ("LPT1") for writing, wherever it goes on this
  // host, for a job titled `job_title` (the filespecs as typed).
  virtual OpenResult open_printer(std::string_view dos_name, std::string_view job_title) = 0;
  // Reads up to `size` bytes; a count of 0 without a failure is the end of the file.
  virtual TransferResult read(FileHandle handle, char* buffer, std::size_t size) = 0;
  // Writes `bytes` as one request; every byte is taken unless a failure is reported.
  virtual TransferResult write(FileHandle handle, std::string_view bytes) = 0;
  // Closes the handle, which is gone afterwards even when a failure is reported (a failure found
  // while handing the last bytes to the host, or a printer command that failed).
  virtual FileFailure close(FileHandle handle) = 0;
  // True for a pipe, a socket, a FIFO or a character device; false for an ordinary file.
  virtual bool is_character_device(FileHandle handle) = 0;
};

}  // namespace platform
