// -P QUEUE: the job is spooled in a file with no name and, at the close, drawn into a PDF by our
// own renderer and handed to `lp -d QUEUE` (lp as found on PATH) on its standard input. The
// queue's own filters then make the PDF fit whatever printer the queue drives. lp's request id
// stays off the console; a drawing that fails, or an lp that fails (no such queue, a queue that
// rejects jobs), is a printer that fails.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/child/child_process.h"
#include "platform/port/pdf_drawing.h"
#include "platform/port/port_replacement.h"
#include "platform/port/targets/queue_target.h"

namespace platform {
namespace {

class QueueEnding final : public PortEnding {
 public:
  QueueEnding(const PrinterTarget& target, std::string title, std::chrono::milliseconds stall_limit)
      : target_(target), title_(std::move(title)), stall_limit_(stall_limit) {}

  FileFailure deliver(int spool) override {
    const int pdf = open_nameless_file(temporary_directory());
    if (pdf < 0) {
      const FileFailure failure = failure_of_create(errno);
      ::close(spool);
      return failure;
    }
    FileFailure failure = draw_pdf(spool, pdf, PdfPaper::machine_default, title_, stall_limit_);
    ::close(spool);
    if (failure == FileFailure::none) failure = hand_to_lp(pdf);
    ::close(pdf);
    return failure;
  }

  // Nothing reached the queue yet: the spool goes, and the job with it.
  FileFailure abandon(int spool, FileFailure) override {
    ::close(spool);
    return FileFailure::none;
  }

 private:
  FileFailure hand_to_lp(int pdf) {
    if (::lseek(pdf, 0, SEEK_SET) != 0) return failure_of_host_error(errno);
    // An argv, never a shell's line: no title or option value can change the command.
    std::vector<std::string> arguments = {"lp", "-d", target_.queue, "-s"};
    if (!title_.empty()) arguments.insert(arguments.end(), {"-t", title_});
    if (target_.copies != 1) arguments.insert(arguments.end(), {"-n", std::to_string(target_.copies)});
    for (const std::string& option : target_.queue_options) arguments.insert(arguments.end(), {"-o", option});
    if (run_job_child("lp", arguments, pdf, -1, stall_limit_, true)) return FileFailure::none;
    name_host_reason("lp -d " + target_.queue);
    return FileFailure::command_failed;
  }

  PrinterTarget target_;
  std::string title_;
  std::chrono::milliseconds stall_limit_;
};

}  // namespace

PortOpening open_port_queue(const PrinterTarget& target, std::string_view title,
                            std::chrono::milliseconds stall_limit) {
  const int spool = open_nameless_file(temporary_directory());
  if (spool < 0) return {nullptr, failure_of_create(errno)};
  auto ending = std::make_unique<QueueEnding>(target, std::string(title), stall_limit);
  return {std::make_unique<CachedFile>(spool, CachedFile::Use::writing, std::move(ending), stall_limit),
          FileFailure::none};
}

}  // namespace platform
