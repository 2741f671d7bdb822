/*
 * Turns a finished job stream into a PDF by running a separate renderer with the stream as its
 * standard input and the PDF file as its standard output. open_nameless_file makes files that
 * exist only through their descriptors, so closing the last one frees the space. draw_pdf then
 * rewinds the stream, builds the renderer's arguments and reduces the child's outcome to a
 * FileFailure.
 */
#include "platform/port/pdf_drawing.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/child/child_process.h"
#include "platform/terminal/standard_error.h"
#include "posix/host_path.h"
#include "posix/work_name.h"

namespace platform {
namespace {

// The prnbar-render that belongs to this program; empty when the executable cannot be named.
std::string renderer_beside_program() {
  char self[PATH_MAX];
  // readlink adds no terminating zero, so the path's length comes from its result.
  const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return {};
  const std::string_view directory =
      posix::directory_part(std::string_view(self, static_cast<std::size_t>(size)));
  return (directory.empty() ? std::string("./") : std::string(directory)) + "prnbar-render";
}

}  // namespace

std::string temporary_directory() {
  const char* directory = std::getenv("TMPDIR");
  return directory && *directory ? directory : "/tmp";
}

int open_nameless_file(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // These errors mean that the kernel or file system has no nameless files, so a named one is
  // worth trying; after others, such as a missing directory, the failure stands.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  // Named for a moment under the work names that scans pass over and later runs clean up.
  for (unsigned attempt = 0;; ++attempt) {
    const std::string name = posix::work_path(directory + "/spool", attempt);
    const int made = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made >= 0) ::unlink(name.c_str());
    // Only a taken name is tried again, with attempts 0 to 99; the limit keeps the loop finite.
    if (made >= 0 || errno != EEXIST || attempt == 99) return made;
  }
}

FileFailure draw_pdf(int stream_fd, int pdf_fd, PdfPaper paper, const std::string& title,
                     std::chrono::milliseconds stall_limit) {
  // The child shares this descriptor's offset, so without the rewind it would read from wherever
  // the last write or read left it.
  if (::lseek(stream_fd, 0, SEEK_SET) != 0) return failure_of_host_error(errno);
  const std::string program = renderer_beside_program();
  if (program.empty())
    return keep_host_reason(FileFailure::command_failed, "prnbar-render",
                            "not found beside the program");
  std::vector<std::string> arguments = {program, "-", "-o", "-", "--title", title};
  if (paper != PdfPaper::machine_default)
    arguments.insert(arguments.end(), {"--paper", paper == PdfPaper::a4 ? "a4" : "letter"});
  // The renderer goes on with the job's progress line, on the same standard error.
  ProgressLine& progress = host_progress_line();
  progress.hide();
  for (std::string& option : progress.drawing_options()) arguments.push_back(std::move(option));
  if (run_job_child(program, arguments, stream_fd, pdf_fd, stall_limit)) return FileFailure::none;
  name_host_reason("prnbar-render");
  return FileFailure::command_failed;
}

}  // namespace platform
