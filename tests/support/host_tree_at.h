#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/tree/host_tree.h"
#include "support/temp_dir.h"

namespace support {

// The host's own tree, whose working directory is a temporary directory of the test's instead of
// the process's: a machine made over it has its drive C: and its default LPT1 there, and the
// process's working directory is left alone. Declare it after the directory.
class HostTreeAt final : public platform::HostTree {
 public:
  explicit HostTreeAt(const TempDir& directory) : working_(directory.path().string()) {}

  // The host's own terminal and clock over this tree.
  platform::Host host() {
    platform::Host host = platform::real_host();
    host.tree = this;
    return host;
  }

  std::optional<platform::HostListing> read_directory(const std::string& path) override {
    return real().read_directory(path);
  }
  std::optional<platform::HostStatus> status(const std::string& path) override {
    return real().status(path);
  }
  bool is_link(const std::string& path) override { return real().is_link(path); }
  std::string working_directory() override { return working_; }
  platform::HostOpening open_for_reading(const std::string& path) override {
    return real().open_for_reading(path);
  }

 private:
  static platform::HostTree& real() { return platform::real_host_tree(); }

  std::string working_;
};

}  // namespace support
