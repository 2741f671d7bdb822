#pragma once

#include <sys/types.h>

#include <optional>

// The ordinary file that the printer port writes to, which scans never show and lookups never
// give: a job must not read its own output.
namespace platform {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the printer port's file, when the port goes to an existing regular file.
std::optional<FileIdentity> printer_file_identity();

}  // namespace platform
