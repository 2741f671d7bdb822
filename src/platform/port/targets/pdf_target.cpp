// PRNBAR_LPT1=pdf:PATH: the job is spooled beside PATH and, at the close, drawn into a PDF by the
// prnbar-render program installed beside prnbar, which replaces PATH whole. A job that fails
// leaves PATH as it was. The drawing runs in a child so that prnbar itself never loads the
// drawing libraries.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/port/pdf_drawing.h"
#include "platform/port/port_replacement.h"
#include "platform/port/targets/pdf_target.h"
#include "posix/host_path.h"

namespace platform {
namespace {

class PdfEnding final : public PortEnding {
 public:
  PdfEnding(Replacement output, PdfPaper paper, std::string title, std::chrono::milliseconds stall_limit)
      : output_(std::move(output)), paper_(paper), title_(std::move(title)), stall_limit_(stall_limit) {}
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

  Replacement output_;
  PdfPaper paper_;
  std::string title_;
  std::chrono::milliseconds stall_limit_;
};

}  // namespace

PortOpening open_port_pdf(const std::string& path, PdfPaper paper, std::string_view title,
                          std::chrono::milliseconds stall_limit, JobRename& rename) {
  if (path.empty()) return {nullptr, FileFailure::path_not_found};
  struct stat status {};
  std::optional<mode_t> mode;
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {nullptr, FileFailure::access_denied};
    mode = kept_permissions(status);
  }
  Replacement output = open_replacement(path, mode, rename);
  if (output.fd < 0) return {nullptr, output.failure};
  const int spool = open_nameless_file(posix::directory_of(path));
  if (spool < 0) {
    const FileFailure failure = failure_of_create(errno);
    output.ending->abandon(output.fd, failure);
    return {nullptr, failure};
  }
  auto ending = std::make_unique<PdfEnding>(std::move(output), paper, std::string(title), stall_limit);
  return {std::make_unique<CachedFile>(spool, CachedFile::Use::writing, std::move(ending), stall_limit),
          FileFailure::none};
}

}  // namespace platform
