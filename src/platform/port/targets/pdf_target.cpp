// PRNBAR_LPT1=pdf:PATH: the job is spooled beside PATH and, at the close, drawn into a PDF by the
// prnbar-render program installed beside prnbar, which replaces PATH whole (through its links).
// A job that fails leaves PATH as it was. A PATH that is no ordinary file (a FIFO, a device,
// /dev/stdout) gets the drawing in place, the job spooled in the temporary directory meanwhile. The
// drawing runs in a child so that prnbar itself never loads the drawing libraries.
#include "platform/port/targets/pdf_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/files/open_file.h"
#include "platform/port/named_target.h"
#include "platform/port/pdf_drawing.h"
#include "platform/port/whole_file_job.h"
#include "posix/host_path.h"

namespace platform {
namespace {

// A PDF written in place (a FIFO, a device, an open file such as standard output): it gets the
// drawing as it comes, and there is nothing to put in place or to take back.
class InPlaceEnding final : public PortEnding {
 public:
  FileFailure deliver(int fd) override { return close_descriptor(fd); }
  FileFailure abandon(int fd, FileFailure) override {
    ::close(fd);
    return FileFailure::none;
  }
};

class PdfEnding final : public PortEnding {
 public:
  PdfEnding(WholeFileJob output, PdfPaper paper, std::string title,
            std::chrono::milliseconds stall_limit)
      : output_(std::move(output)),
        paper_(paper),
        title_(std::move(title)),
        stall_limit_(stall_limit) {}
  ~PdfEnding() override {
    if (output_.fd >= 0) output_.ending->abandon(output_.fd, FileFailure::other);
  }

  // Draws the spooled stream into the new file and puts it in the place of PATH.
  FileFailure deliver(int spool) override {
    const FileFailure drawn = draw(spool);
    ::close(spool);
    const int fd = std::exchange(output_.fd, -1);
    if (drawn != FileFailure::none) {
      output_.ending->abandon(fd, drawn);
      return drawn;
    }
    return output_.ending->deliver(fd);
  }

  FileFailure abandon(int spool, FileFailure why) override {
    ::close(spool);
    return output_.ending->abandon(std::exchange(output_.fd, -1), why);
  }

 private:
  FileFailure draw(int spool) { return draw_pdf(spool, output_.fd, paper_, title_, stall_limit_); }

  WholeFileJob output_;
  PdfPaper paper_;
  std::string title_;
  std::chrono::milliseconds stall_limit_;
};

}  // namespace

PortOpening open_port_pdf(const std::string& path, PdfPaper paper, std::string_view title,
                          std::chrono::milliseconds stall_limit, posix::WholeFile::Rename& rename) {
  if (path.empty()) return {nullptr, FileFailure::path_not_found};
  const NamedTarget named = open_named_target(path);
  if (named.failure != FileFailure::none) return {nullptr, named.failure};
  WholeFileJob output;
  std::string spool_directory;
  if (named.fd >= 0) {
    // Written in place, as it is drawn; the job waits in the temporary directory meanwhile.
    output = {named.fd, std::make_unique<InPlaceEnding>(), FileFailure::none};
    spool_directory = temporary_directory();
  } else {
    output = open_whole_file_job(named.file, named.mode, rename);
    if (output.fd < 0) return {nullptr, output.failure};
    spool_directory = posix::directory_of(named.file);
  }
  const int spool = open_nameless_file(spool_directory);
  if (spool < 0) {
    const FileFailure failure = failure_of_create(errno);
    output.ending->abandon(output.fd, failure);
    return {nullptr, failure};
  }
  auto ending =
      std::make_unique<PdfEnding>(std::move(output), paper, std::string(title), stall_limit);
  return {std::make_unique<OpenFile>(spool, OpenFile::Use::writing, std::move(ending), stall_limit),
          FileFailure::none};
}

}  // namespace platform
