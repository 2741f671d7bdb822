#include "platform/port/printer_port.h"

#include "platform/port/targets/command_target.h"
#include "platform/port/targets/file_target.h"
#include "platform/port/targets/pdf_target.h"
#include "platform/port/targets/queue_target.h"
#include "platform/port/targets/socket_target.h"
#include "platform/process/signal_owner.h"

namespace platform {

PortOpening open_printer_port(const PrinterTarget& target, std::string_view job_title,
                              std::chrono::milliseconds stall_limit, JobRename& rename) {
  ignore_broken_pipes();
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
