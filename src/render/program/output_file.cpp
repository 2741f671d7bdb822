#include "render/program/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "posix/host_file.h"
#include "posix/host_path.h"

namespace render {
namespace {

constexpr std::size_t flush_size = 64 << 10;

}  // namespace

OutputFile::OutputFile(std::string path, Work work) : path_(std::move(path)) {
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    return;
  }
  const posix::NamedPath place = posix::follow_named_path(path_);
  if (place.kind == posix::NamedPath::Kind::refused) {
    refusal_ = place.refusal;
    fail_with(place.error);
    return;
  }
  if (place.kind == posix::NamedPath::Kind::descriptor) {
    open_in_place(place);
    return;
  }
  const posix::FileKind kind = posix::kind_at(place.path);
  if (kind == posix::FileKind::regular || kind == posix::FileKind::fifo) {
    refusal_ = posix::refusal_of_shared_file(posix::directory_of(place.path), place.path);
    if (!refusal_.empty()) {
      fail_with(EACCES);
      return;
    }
  }
  if (kind == posix::FileKind::directory) {
    fail_with(EISDIR);
    return;
  }
  if (kind != posix::FileKind::none && kind != posix::FileKind::regular) {
    open_in_place(place);
    return;
  }
  file_ = std::make_unique<posix::WholeFile>(place.path, posix::WholeFile::Job::whole_process,
                                             std::nullopt, work);
  fd_ = file_->fd();
  if (fd_ < 0) fail_with(file_->open_error());
}

OutputFile::~OutputFile() {
  if (in_place_ && fd_ >= 0) posix::close_written(fd_);
}

// A FIFO, a device or an open file such as standard output: written as the output comes.
void OutputFile::open_in_place(const posix::NamedPath& place) {
  in_place_ = true;
  fd_ = place.descriptor >= 0
            ? posix::duplicate_descriptor(place.descriptor)
            : posix::open_in_place(place.path, place.kind != posix::NamedPath::Kind::path);
  if (fd_ < 0) fail_with(errno);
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
  if (path_ == "-") return committed_ = true;  // stays open for the end of the run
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
  return (path_ == "-" ? "standard output" : path_) + ": " + reason;
}

}  // namespace render
