#pragma once

#include <optional>
#include <string>

#include "platform/tree/host_tree.h"

namespace platform {

// The printer port's own file: the regular file a job writes into, which the drive never shows,
// since a job must not read its own output. No identity when the port has no such file.
struct PortFile {
  std::optional<FileIdentity> identity;
  std::string path;  // its host path when `identity` is set
};

// What the drive asks of the printer port: which file is the port's own.
class PortFileSource {
 public:
  virtual ~PortFileSource() = default;

  // The port's own file on `tree`, a relative target taken from `current`, the drive's current
  // directory (empty when the host could not give it).
  virtual const PortFile& own_file(HostTree& tree, const std::string& current) = 0;
  // Forgets what the port's own file was: the drive starts afresh.
  virtual void forget_own_file() = 0;
};

}  // namespace platform
