// prnbar-render: draws a PCL printer stream, such as the LPT1 file of a job or the job that
// prnbar's pdf: port hands it on standard input, into a PDF or into one picture per page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/image_page.h"
#include "render/interpreter.h"
#include "render/machine_paper.h"
#include "render/page_drawing.h"
#include "render/pdf_document.h"
#include "render/render_options.h"

namespace {

using render::OutputKind;

// A file written beside its place and renamed there when whole: a failed run leaves the old file
// (or none), never half a new one. "-" is standard output, written as it comes; whoever reads it
// learns from the exit status whether it is whole.
class ReplacedFile {
 public:
  explicit ReplacedFile(std::string path) : path_(std::move(path)) {
    if (path_ == "-") {
      fd_ = STDOUT_FILENO;
      return;
    }
    temporary_ = path_ + ".XXXXXX";
    fd_ = mkstemp(temporary_.data());
    created_ = fd_ >= 0;
    if (!created_) {
      error_ = errno;
      return;
    }
    // mkstemp makes the file private; the picture gets the mode any new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
  ~ReplacedFile() {
    if (fd_ >= 0 && !temporary_.empty()) close(fd_);
    if (created_ && !committed_) unlink(temporary_.c_str());
  }
  bool write(const unsigned char* bytes, std::size_t size) {
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return buffer_.size() < (64 << 10) || flush();
  }
  bool commit() {
    if (!flush()) return false;
    if (temporary_.empty()) return true;  // standard output: stays open for the end of the run
    if (close(std::exchange(fd_, -1)) != 0 || rename(temporary_.c_str(), path_.c_str()) != 0) {
      error_ = errno;
      return false;
    }
    committed_ = true;
    return true;
  }
  std::string failure() const {
    return (path_ == "-" ? "standard output" : path_) + ": " + std::strerror(error_ ? error_ : EIO);
  }

 private:
  bool flush() {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error_ = put < 0 ? errno : EIO;
        return false;
      }
      done += static_cast<std::size_t>(put);
    }
    buffer_.clear();
    return true;
  }

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool created_ = false;
  bool committed_ = false;
  std::vector<unsigned char> buffer_;
};

// The printer's paper: the one asked for, else the machine's own.
render::Paper paper_of(const render::RenderOptions& options) {
  return options.paper ? *options.paper : render::machine_paper();
}

int fail(const std::string& what) {
  std::fprintf(stderr, "prnbar-render: cannot write %s\n", what.c_str());
  return 1;
}

// Feeds the whole stream ("-": standard input) to the interpreter; false with errno set when it
// cannot be read.
bool read_stream(const std::string& path, render::Interpreter& interpreter) {
  const bool standard_input = path == "-";
  const int fd = standard_input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<unsigned char> chunk(64 << 10);
  for (;;) {
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int saved = errno;
      if (!standard_input) close(fd);
      errno = saved;
      return false;
    }
    if (got == 0) break;
    interpreter.feed(chunk.data(), static_cast<std::size_t>(got));
  }
  if (!standard_input) close(fd);
  interpreter.finish();
  return true;
}

int render_pdf(const render::RenderOptions& options) {
  ReplacedFile file(options.output);
  render::PdfDocument document(
      [&file](const unsigned char* bytes, std::size_t size) { return file.write(bytes, size); },
      options.title);
  render::Interpreter interpreter(paper_of(options),
                                  [&document](const render::Page& page) { document.add(page); });
  if (!read_stream(options.stream, interpreter)) {
    std::fprintf(stderr, "prnbar-render: cannot read %s: %s\n", options.stream.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (!document.finish() || !file.commit()) return fail(file.failure());
  return 0;
}

int render_pictures(const render::RenderOptions& options) {
  render::PageDrawing drawing;
  std::string failure;
  long number = 0;
  render::Interpreter interpreter(paper_of(options), [&](const render::Page& page) {
    if (!failure.empty()) return;
    ReplacedFile file(render::page_file_name(options.output, ++number, options.kind));
    const render::ByteWriter writer = [&file](const unsigned char* bytes, std::size_t size) {
      return file.write(bytes, size);
    };
    const bool drawn = options.kind == OutputKind::png
                           ? render::write_png(drawing, page, options.dots_per_inch, writer)
                           : render::write_svg(drawing, page, writer);
    if (!drawn || !file.commit()) failure = file.failure();
  });
  if (!read_stream(options.stream, interpreter)) {
    std::fprintf(stderr, "prnbar-render: cannot read %s: %s\n", options.stream.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return failure.empty() ? 0 : fail(failure);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options =
      render::parse_render_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "prnbar-render: %s\n%s\n", error.c_str(), render::render_usage);
    return 2;
  }
  const int status = options->kind == OutputKind::pdf ? render_pdf(*options) : render_pictures(*options);
  render::release_shared_caches();
  return status;
}
