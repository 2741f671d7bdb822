#include "platform/port/whole_file_job.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "posix/whole_file.h"

namespace platform {
namespace {

// Renames the new file over the target when the job is delivered; removes it otherwise. A new
// file without a name (the host's unnamed files) gets its work name only at the delivery, just
// before the rename, so no run ever sees a job in the making. An ending signal meanwhile
// removes the work name it has; once renamed, the job is handed over.
class WholeFileEnding final : public PortEnding {
 public:
  WholeFileEnding(const std::string& target, std::optional<mode_t> mode,
                  posix::WholeFile::Rename& rename)
      : file_(target, posix::WholeFile::Job::handed_over, mode,
              posix::WholeFile::Work::unnamed_first, rename) {}

  int fd() const { return file_.fd(); }
  int open_error() const { return file_.open_error(); }

  void written(std::uint64_t size) override { file_.written(size); }

  // A failure leaves the new file to the destructor, which removes it.
  FileFailure deliver(int) override {
    const posix::WholeFile::Failure failure = file_.put_in_place();
    switch (failure.step) {
      case posix::WholeFile::Step::none: return FileFailure::none;
      case posix::WholeFile::Step::naming: return failure_of_create_or_room(failure.error);
      case posix::WholeFile::Step::closing:
      case posix::WholeFile::Step::renaming: break;
    }
    return failure_of_host_error(failure.error);
  }

  FileFailure abandon(int, FileFailure) override {
    file_.abandon();
    return FileFailure::none;
  }

  // EEXIST: every work name that was tried is taken.
  static FileFailure failure_of_create_or_room(int error) {
    return error == EEXIST ? FileFailure::no_room : failure_of_create(error);
  }

 private:
  posix::WholeFile file_;
};

}  // namespace

FileFailure failure_of_create(int host_error) {
  const FileFailure failure = failure_of_host_error(host_error);  // which keeps the host's reason
  if (host_error == ENOENT) return FileFailure::path_not_found;
  if (host_error == ENOSPC || host_error == EDQUOT) return FileFailure::no_room;
  return failure;
}

std::optional<mode_t> kept_permissions(const struct stat& replaced) {
  if (replaced.st_uid != ::geteuid()) return std::nullopt;
  return replaced.st_mode & 07777;
}

WholeFileJob open_whole_file_job(const std::string& target, std::optional<mode_t> mode,
                                 posix::WholeFile::Rename& rename) {
  auto ending = std::make_unique<WholeFileEnding>(target, mode, rename);
  if (ending->fd() < 0)
    return {-1, nullptr, WholeFileEnding::failure_of_create_or_room(ending->open_error())};
  const int fd = ending->fd();
  return {fd, std::move(ending), FileFailure::none};
}

}  // namespace platform
