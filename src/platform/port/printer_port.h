#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/drive/port_file.h"
#include "platform/errors/file_failure.h"
#include "platform/files/open_file.h"
#include "platform/port/printer_target.h"
#include "posix/whole_file.h"

// The printer port LPT1: the host file, command, network printer or print queue that
// PRNBAR_LPT1, -o or -P names. Every job reaches its target whole or not at all: a job that
// fails, or that a terminating signal ends, is abandoned by its port's ending.
namespace platform {

// The printer port of a machine: where it goes, and which host file is its own, so that the drive
// never shows that file. The own file's status is taken once, again only when the target or the
// current directory changed, or a job opened the port or ended.
class PrinterPort final : public PortFileSource {
 public:
  explicit PrinterPort(PrinterTarget target) : target_(std::move(target)) {}

  const PrinterTarget& target() const { return target_; }
  // A new target is set before the port opens.
  void set_target(PrinterTarget target);
  // A job has just opened the port or ended: its own file may be new, or replaced.
  void file_changed() { own_file_.reset(); }

  const PortFile& own_file(HostTree& tree, const std::string& current) override;
  void forget_own_file() override { own_file_.reset(); }

 private:
  struct SeenFile {
    std::string current;  // the current directory that a relative path started from
    PortFile file;
  };

  PrinterTarget target_;
  std::optional<SeenFile> own_file_;
};

struct PortOpening {
  std::unique_ptr<OpenFile> file;  // null when the open failed
  FileFailure failure = FileFailure::none;
};

// Opens `target` for writing a job titled `job_title` (the filespecs as typed; a PDF
// drawn from the job carries it). SIGPIPE is ignored from then on: a printer that goes away is a
// failed write, never the end of the program.
// A target that takes no byte for `stall_limit` is a printer that is not ready; `rename` puts a
// job that replaces a file in its place.
PortOpening open_printer_port(const PrinterTarget& target, std::string_view job_title,
                              std::chrono::milliseconds stall_limit = default_write_stall_limit,
                              posix::WholeFile::Rename& rename = posix::WholeFile::host_rename());

}  // namespace platform
