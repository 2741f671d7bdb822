// PRNBAR_LPT1=pdf:PATH: the job is spooled beside PATH and, at the close, drawn by our own
// renderer into a PDF that replaces PATH whole. A job that fails leaves PATH as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/port_replacement.h"
#include "platform/printer_port.h"
#include "render/interpreter.h"
#include "render/page_drawing.h"
#include "render/pdf_document.h"

namespace platform {
namespace {

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A file for the stream with no name, so that nothing is left of it on any path out.
int open_spool(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = directory + "/.prnbar-spool.XXXXXX";
  const int made = ::mkostemp(name.data(), O_CLOEXEC);
  if (made >= 0) ::unlink(name.c_str());
  return made;
}

// Writes all of `bytes` to `fd`; the host error, or 0.
int write_all(int fd, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return put < 0 ? errno : EIO;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

class PdfEnding final : public PortEnding {
 public:
  PdfEnding(Replacement output, render::Paper paper, std::string title)
      : output_(std::move(output)), paper_(paper), title_(std::move(title)) {}
  ~PdfEnding() override {
    if (output_.fd >= 0) output_.ending->abandon(output_.fd, FileFailure::other);
  }

  // Draws the spooled stream into the new file and puts it in the place of PATH.
  FileFailure deliver(int spool) override {
    const FileFailure drawn = draw(spool);
    render::release_shared_caches();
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
  FileFailure draw(int spool) {
    if (::lseek(spool, 0, SEEK_SET) != 0) return failure_of_host_error(errno);
    std::vector<unsigned char> pending;  // PDF bytes, handed to the host 64 KiB at a time
    int write_error = 0;
    auto flush = [&] {
      if (write_error == 0) write_error = write_all(output_.fd, pending.data(), pending.size());
      pending.clear();
      return write_error == 0;
    };
    render::PdfDocument document(
        [&](const unsigned char* bytes, std::size_t size) {
          pending.insert(pending.end(), bytes, bytes + size);
          return pending.size() < (64 << 10) || flush();
        },
        title_);
    render::Interpreter interpreter(paper_, [&](const render::Page& page) { document.add(page); });
    std::vector<unsigned char> chunk(64 << 10);
    for (;;) {
      const ssize_t got = ::read(spool, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return failure_of_host_error(errno);
      if (got == 0) break;
      interpreter.feed(chunk.data(), static_cast<std::size_t>(got));
      if (document.failed()) break;
    }
    interpreter.finish();
    const bool whole = document.finish() && flush();
    if (whole) return FileFailure::none;
    return write_error != 0 ? failure_of_host_error(write_error) : FileFailure::write_fault;
  }

  Replacement output_;
  render::Paper paper_;
  std::string title_;
};

}  // namespace

PortOpening open_port_pdf(const std::string& path, bool a4) {
  if (path.empty()) return {nullptr, FileFailure::path_not_found};
  struct stat status {};
  std::optional<mode_t> mode;
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {nullptr, FileFailure::access_denied};
    mode = status.st_mode;
  }
  Replacement output = open_replacement(path, mode);
  if (output.fd < 0) return {nullptr, output.failure};
  const int spool = open_spool(directory_of(path));
  if (spool < 0) {
    const FileFailure failure = failure_of_create(errno);
    output.ending->abandon(output.fd, failure);
    return {nullptr, failure};
  }
  const std::size_t slash = path.rfind('/');
  auto ending = std::make_unique<PdfEnding>(std::move(output), a4 ? render::Paper::a4 : render::Paper::letter,
                                            slash == std::string::npos ? path : path.substr(slash + 1));
  return {std::make_unique<HostFile>(spool, HostFile::Use::writing, std::move(ending)), FileFailure::none};
}

}  // namespace platform
