/*
 * Chooses how a job reaches its target and remembers which host file the port itself occupies.
 * open_printer_port hands each kind of target to its own opener, with plain files as the fallback.
 * own_file resolves the target against the current directory, asks the host tree for its status
 * and caches the answer until the directory changes or a reset drops it.
 */
#include "platform/port/printer_port.h"

#include "platform/port/targets/command_target.h"
#include "platform/port/targets/file_target.h"
#include "platform/port/targets/pdf_target.h"
#include "platform/port/targets/queue_target.h"
#include "platform/port/targets/socket_target.h"
#include "posix/signal_owner.h"

namespace platform {

void PrinterPort::set_target(PrinterTarget target) {
  target_ = std::move(target);
  // The cache is compared by current directory alone, so a new target would otherwise still get
  // the old target's file.
  own_file_.reset();
}

const PortFile& PrinterPort::own_file(HostTree& tree, const std::string& current) {
  // The returned reference points into the cache and must not be used after a reset or a call that
  // refills it.
  if (own_file_ && own_file_->current == current) return own_file_->file;
  const PrinterTarget target = placed_in(target_, current);
  SeenFile seen;
  seen.current = current;
  const bool has_file =
      target.kind == PrinterTarget::Kind::file || target.kind == PrinterTarget::Kind::pdf;
  if (has_file && !target.path.empty()) {
    // Standard output is seen through this process's own view of its descriptors.
    const std::string path = target.standard_output ? "/proc/self/fd/1" : target.path;
    // A link planted as the default port's file is replaced by the job, never written through, so
    // the file it leads to is an ordinary source.
    if (target.follow_links || !tree.is_link(path)) {
      const std::optional<HostStatus> status = tree.status(path);
      if (status && status->kind == HostKind::regular) {
        seen.file.identity = status->identity;
        seen.file.path = path;
      }
    }
  }
  // Stored even when no regular file was found, so a command or a missing file costs no second
  // lookup; a file created later is noticed only after a reset.
  own_file_ = std::move(seen);
  return own_file_->file;
}

PortOpening open_printer_port(const PrinterTarget& target, std::string_view job_title,
                              std::chrono::milliseconds stall_limit,
                              posix::WholeFile::Rename& rename) {
  posix::ignore_broken_pipes();
  switch (target.kind) {
    case PrinterTarget::Kind::command: return open_port_command(target.command, stall_limit);
    case PrinterTarget::Kind::socket:
      return open_port_socket(target.host, target.port, target.port_valid, stall_limit);
    case PrinterTarget::Kind::pdf:
      return open_port_pdf(target.path, target.paper, job_title, stall_limit, rename);
    case PrinterTarget::Kind::queue: return open_port_queue(target, job_title, stall_limit);
    case PrinterTarget::Kind::file: break;
  }
  return open_port_file(target.path, target.follow_links, stall_limit, rename);
}

}  // namespace platform
