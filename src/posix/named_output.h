#pragma once

// How output that the user sent to a named path is written there, decided once for both
// programs: "-" is standard output; the path is followed as follow_named_path says; an open file
// it leads to is written in place; a directory takes nothing; a FIFO or ordinary file that the
// shared-directory rules keep from being written is refused; any other file that is no ordinary
// one (a FIFO, a device, a socket) is written in place; an ordinary file, or none yet, is written
// whole beside its place and renamed into it. Each program opens what this says in its own way.
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace posix {

// The name of this process's standard output as an output path.
inline constexpr std::string_view standard_output_name = "-";

struct NamedOutput {
  enum class Way {
    standard_output,  // "-"
    open_file,        // this process's descriptor `descriptor`, else the open file at `path`
    directory,        // `path` is a directory
    refused,          // `refusal` says why when the shared-directory rules refuse `path`, else
                      // `error` is the host's reason
    in_place,         // `path` is a FIFO, device or socket as `seen` shows it, every link followed
    whole_file,       // `path` is an ordinary file as `seen` shows it (`exists`), or none yet
  };
  Way way = Way::whole_file;
  std::string path;
  int descriptor = -1;
  int error = 0;
  std::string refusal;
  struct stat seen {};  // in_place, and whole_file when it `exists`
  bool exists = false;
};

// Decides how output named `path` is written.
NamedOutput named_output(const std::string& path);

// Whether the open file `fd` is the file `seen` showed (the same device and inode): a FIFO or
// device opened by its path after the decision may have been put there meanwhile.
bool is_file_seen(int fd, const struct stat& seen);

}  // namespace posix
