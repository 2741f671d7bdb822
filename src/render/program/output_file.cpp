#include "render/program/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "posix/host_file.h"
#include "posix/named_output.h"

namespace render {
namespace {

constexpr std::size_t flush_size = 64 << 10;

}  // namespace

OutputFile::OutputFile(std::string path, Work work) : path_(std::move(path)) {
  using Way = posix::NamedOutput::Way;
  const posix::NamedOutput output = posix::named_output(path_);
  switch (output.way) {
    case Way::standard_output: fd_ = STDOUT_FILENO; return;
    case Way::refused:
      refusal_ = output.refusal;
      fail_with(output.error);
      return;
    case Way::directory: fail_with(EISDIR); return;
    case Way::open_file:
    case Way::in_place: open_in_place(output); return;
    case Way::whole_file: break;
  }
  file_ = std::make_unique<posix::WholeFile>(output.path, posix::WholeFile::Job::whole_process,
                                             std::nullopt, work);
  fd_ = file_->fd();
  if (fd_ < 0) fail_with(file_->open_error());
}

OutputFile::~OutputFile() {
  if (in_place_ && fd_ >= 0) posix::close_written(fd_);
}

// A FIFO, a device or an open file such as standard output: written as the output comes.
// An open file that the path leads to through a link of /proc is reached through that link; the
// last link of a FIFO or device path is not followed again, and another file put in its place
// since it was looked at (an ordinary file planted there, say) is not written.
void OutputFile::open_in_place(const posix::NamedOutput& output) {
  in_place_ = true;
  const bool open_file = output.way == posix::NamedOutput::Way::open_file;
  fd_ = output.descriptor >= 0 ? posix::duplicate_descriptor(output.descriptor)
                               : posix::open_in_place(output.path, open_file);
  if (fd_ < 0) {
    fail_with(errno);
    return;
  }
  if (!open_file && !posix::is_file_seen(fd_, output.seen)) {
    posix::close_written(std::exchange(fd_, -1));
    refusal_ = "replaced while it was being opened";
    fail_with(EACCES);
  }
}

void OutputFile::fail_with(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
}

bool OutputFile::write(const unsigned char* bytes, std::size_t size) {
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  return buffer_.size() < flush_size || flush();
}

bool OutputFile::flush() {
  if (fd_ < 0) return false;
  if (const int error = posix::write_all(fd_, buffer_.data(), buffer_.size()); error != 0) {
    fail_with(error);
    return false;
  }
  written_ += buffer_.size();
  if (file_) file_->written(written_);
  buffer_.clear();
  return true;
}

bool OutputFile::commit() {
  if (committed_) return true;
  if (!flush()) return false;
  // Standard output stays open for the end of the run.
  if (path_ == posix::standard_output_name) return committed_ = true;
  if (in_place_) {
    if (const int error = posix::close_written(std::exchange(fd_, -1)); error != 0) {
      fail_with(error);
      return false;
    }
    return committed_ = true;
  }
  // With the ending signals held as it is named and renamed: a signal then ends the run only
  // once the file is in its place, or once the work name is gone again.
  fd_ = -1;
  if (const posix::WholeFile::Failure failure = file_->put_in_place();
      failure.step != posix::WholeFile::Step::none) {
    fail_with(failure.error);
    return false;  // the work name goes with the file
  }
  return committed_ = true;
}

std::string OutputFile::failure() const {
  const std::string reason = refusal_.empty() ? std::strerror(error_ ? error_ : EIO) : refusal_;
  return (path_ == posix::standard_output_name ? "standard output" : path_) + ": " + reason;
}

}  // namespace render
