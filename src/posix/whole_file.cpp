#include "posix/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

#include "posix/host_path.h"
#include "posix/retry.h"
#include "posix/signal_cleanup.h"
#include "posix/work_name.h"

namespace posix {
namespace {

constexpr unsigned work_attempts = 100;

// The caller's signals held for as long as it lives.
class Held {
 public:
  explicit Held(WholeFile::Rules& rules) : rules_(rules) { rules_.hold(); }
  ~Held() { rules_.release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  WholeFile::Rules& rules_;
};

// Where the unnamed file `fd` can be named from: this process's view of its own descriptors.
constexpr const char* own_descriptors = "/proc/self/fd";

// Gives the unnamed file `fd` the name `path`; 0 or the host error.
int link_unnamed(int fd, const std::string& path) {
  char own_path[64];
  std::snprintf(own_path, sizeof own_path, "%s/%d", own_descriptors, fd);
  if (::linkat(AT_FDCWD, own_path, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // The descriptor itself, where the host lets this process link by descriptor.
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// How much of a file may wait in memory behind its end before it is handed to the disk: started
// every 8 MB, the disk writes while the caller makes the next ones, instead of all of it at the
// end.
constexpr std::uint64_t write_behind = 8 << 20;

// The host's page size; 4096 where it does not say.
std::uint64_t page_size() {
  static const long size = ::sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}

// Writes the file's data out to the disk, so that the name it gets next, and the rename, find
// nothing left to write: the file is named for microseconds before it takes its place, not for
// as long as the file system would spend on writing it out then. 0 or the host error; a file
// system that cannot sync a file (EINVAL) has nothing to wait for.
int write_out(int fd) {
  if (posix::retry_after_signal(-1, ::fdatasync, fd) == 0 || errno == EINVAL) return 0;
  return errno;
}

// The file that a rename replaces, held open for as long as the object lives: its blocks are
// freed when the last hold on it goes, which for a large file takes the file system a while, and
// that while then falls after the rename, when the new file has no work name any more.
class Replaced {
 public:
  explicit Replaced(const std::string& path)
      : fd_(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
  ~Replaced() {
    if (fd_ >= 0) ::close(fd_);
  }
  Replaced(const Replaced&) = delete;
  Replaced& operator=(const Replaced&) = delete;

 private:
  int fd_;
};

// A whole file's own work names (work_name.h) and cleanup marks: an ending signal removes the
// work file while it has a name.
class SignalCleanedWork final : public WholeFile::Rules {
 public:
  SignalCleanedWork(std::string target, WholeFile::Job job)
      : target_(std::move(target)), job_(job) {
    if (job_ == WholeFile::Job::whole_process && !jobs_end_on_signals())
      end_jobs_on_signals(SignalEnd::by_signal);
  }

  std::string work_path(unsigned attempt) override { return posix::work_path(target_, attempt); }
  void hold() override { held_.emplace(); }
  void release() override { held_.reset(); }
  void mark(const std::string& path) override { cleanup_.remove_file(path); }
  void unmark() override { cleanup_.clear(); }
  void placed() override {
    // A printer job's close ends with its rename: the job is delivered, and a signal from now on
    // lets the run end with its own status.
    if (job_ == WholeFile::Job::handed_over) cleanup_.handed_over();
    cleanup_.clear();
  }

 private:
  std::string target_;
  WholeFile::Job job_;
  SignalCleanup cleanup_;
  std::optional<HeldSignals> held_;
};

// Removes, once in the process for each directory, the work files that runs now gone left in
// the directory of `target`: a process that writes many files there (prnbar-render's pictures)
// lists it once.
void remove_work_files_of_gone_runs_beside(const std::string& target) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  std::string directory = directory_of(target);
  {
    const std::lock_guard<std::mutex> hold(mutex);
    if (!swept.insert(directory).second) return;
  }
  remove_work_files_of_gone_runs(directory);
}

class HostRename final : public WholeFile::Rename {
 public:
  int rename(const char* from, const char* to) override { return ::rename(from, to); }
};

}  // namespace

WholeFile::Rename& WholeFile::host_rename() {
  static HostRename host;
  return host;
}

WholeFile::WholeFile(std::string target, Job job, std::optional<mode_t> mode, Work work,
                     Rename& rename)
    : target_(std::move(target)),
      own_rules_(std::make_unique<SignalCleanedWork>(target_, job)),
      rules_(*own_rules_),
      rename_(rename) {
  remove_work_files_of_gone_runs_beside(target_);
  open(mode, work);
}

WholeFile::WholeFile(std::string target, Rules& rules, std::optional<mode_t> mode, Work work,
                     Rename& rename)
    : target_(std::move(target)), rules_(rules), rename_(rename) {
  open(mode, work);
}

WholeFile::~WholeFile() { abandon(); }

void WholeFile::open(std::optional<mode_t> mode, Work work) {
  if (work != Work::unnamed_first || !open_unnamed()) {
    if (open_error_ == 0) open_named();
  }
  if (fd_ >= 0 && mode) ::fchmod(fd_, *mode);
}

// An unnamed file in the target's directory; false with open_error_ still 0 where the file
// system has none, or where it could never be named (no view of this process's descriptors).
bool WholeFile::open_unnamed() {
  if (::access(own_descriptors, X_OK) != 0) return false;
  const std::string directory = directory_of(target_);
  fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) return true;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) open_error_ = errno;
  return false;
}

void WholeFile::open_named() {
  const Held held(rules_);  // created and marked as one step
  for (unsigned attempt = 0; attempt < work_attempts; ++attempt) {
    std::string work = rules_.work_path(attempt);
    fd_ =
        ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd_ >= 0) {
      work_ = std::move(work);
      rules_.mark(work_);
      return;
    }
    if (errno != EEXIST) {
      open_error_ = errno;
      return;
    }
  }
  open_error_ = EEXIST;
}

// Links the unnamed file under a work name; 0 or the host error (EEXIST: no free name).
int WholeFile::name_unnamed() {
  const Held held(rules_);  // named and marked as one step
  for (unsigned attempt = 0; attempt < work_attempts; ++attempt) {
    std::string work = rules_.work_path(attempt);
    const int error = link_unnamed(fd_, work);
    if (error == EEXIST) continue;
    if (error != 0) return error;
    work_ = std::move(work);
    rules_.mark(work_);
    return 0;
  }
  return EEXIST;
}

void WholeFile::written(std::uint64_t size) {
  // Whole pages only: the page that the next write goes on to stays the caller's.
  const std::uint64_t end = size / page_size() * page_size();
  if (fd_ < 0 || end < handed_to_disk_ + write_behind) return;
#if defined(SYNC_FILE_RANGE_WRITE)
  // Started, not waited for; a failure on the way shows in the write-out of put_in_place().
  ::sync_file_range(fd_, static_cast<off_t>(handed_to_disk_),
                    static_cast<off_t>(end - handed_to_disk_), SYNC_FILE_RANGE_WRITE);
#endif
  handed_to_disk_ = end;
}

WholeFile::Failure WholeFile::put_in_place() {
  if (fd_ < 0) return {Step::closing, EBADF};
  const Replaced replaced(target_);
  if (const int error = write_out(fd_); error != 0) {
    ::close(std::exchange(fd_, -1));
    return {Step::closing, error};
  }
  if (work_.empty()) {
    if (const int error = name_unnamed(); error != 0) {
      ::close(std::exchange(fd_, -1));
      return {Step::naming, error};
    }
  }
  // EINTR: Linux has closed the descriptor all the same, and what was written stays written.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return {Step::closing, errno};
  const Held held(rules_);  // renamed and handed over as one step
  if (rename_.rename(work_.c_str(), target_.c_str()) != 0) return {Step::renaming, errno};
  work_.clear();
  rules_.placed();
  return {};
}

void WholeFile::abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (work_.empty()) return;
  const Held held(rules_);
  ::unlink(work_.c_str());
  work_.clear();
  rules_.unmark();
}

}  // namespace posix
