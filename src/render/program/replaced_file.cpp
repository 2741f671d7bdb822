#include "render/program/replaced_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace render {
namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t flush_size = 64 << 10;

// The named work file that an ending signal removes: its directory (-1: none) and its name.
volatile sig_atomic_t armed_directory = -1;
char armed_name[NAME_MAX + 1];

void remove_work_file_and_end(int number) {
  const int directory = armed_directory;
  if (directory >= 0) unlinkat(directory, armed_name, 0);
  // The handler was reset on entry: the signal, raised again, ends the run as it would have.
  raise(number);
}

// Installed once, and only for signals that are not ignored, so that a run under nohup still
// outlives its terminal.
void catch_ending_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int number : ending_signals) {
    struct sigaction old {};
    if (sigaction(number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_work_file_and_end;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
}

// Holds the ending signals back for as long as it lives, so that a work file is never named
// without the handler knowing it.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : ending_signals) sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A short hidden name, the same length whatever the target's name, so that it always fits.
std::string work_name() {
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<unsigned>(getpid())};
  char name[32];
  std::snprintf(name, sizeof name, ".prnbar-render.%08llx",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFull));
  return name;
}

}  // namespace

ReplacedFile::ReplacedFile(std::string path, Work work) : path_(std::move(path)) {
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    return;
  }
  const std::size_t slash = path_.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  directory_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) {
    fail_with(errno);
    return;
  }
  catch_ending_signals();
  if (work == Work::unnamed_first && open_unnamed()) return;
  open_named();
}

ReplacedFile::~ReplacedFile() {
  if (fd_ >= 0 && path_ != "-") close(fd_);
  if (!work_name_.empty()) {
    const EndingSignalsHeld held;
    unlinkat(directory_, work_name_.c_str(), 0);
    armed_directory = -1;
  }
  if (directory_ >= 0) close(directory_);
}

bool ReplacedFile::open_unnamed() {
  // The unnamed file is named later through /proc; without it, a named work file it is.
  if (access("/proc/self/fd", X_OK) != 0) return false;
  fd_ = openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  unnamed_ = fd_ >= 0;
  return unnamed_;
}

bool ReplacedFile::open_named() {
  const EndingSignalsHeld held;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = work_name();
    fd_ = openat(directory_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      work_name_ = name;
      std::snprintf(armed_name, sizeof armed_name, "%s", name.c_str());
      armed_directory = directory_;
      return true;
    }
    if (errno != EEXIST) break;
  }
  fail_with(errno);
  return false;
}

void ReplacedFile::fail_with(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
}

bool ReplacedFile::write(const unsigned char* bytes, std::size_t size) {
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  return buffer_.size() < flush_size || flush();
}

bool ReplacedFile::flush() {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      fail_with(put < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  buffer_.clear();
  return true;
}

bool ReplacedFile::commit() {
  if (committed_) return true;
  if (!flush()) return false;
  if (path_ == "-") return committed_ = true;  // stays open for the end of the run
  committed_ = put_in_place();
  return committed_;
}

// With the ending signals held: a signal now ends the run only once the file is in its place,
// or once the work name is gone again.
bool ReplacedFile::put_in_place() {
  const EndingSignalsHeld held;
  if (unnamed_) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100 && work_name_.empty(); ++attempt) {
      const std::string name = work_name();
      if (linkat(AT_FDCWD, self.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        work_name_ = name;
      else if (errno != EEXIST)
        break;
    }
    if (work_name_.empty()) {
      fail_with(errno);
      return false;
    }
  }
  const int closed = close(std::exchange(fd_, -1));
  if (closed != 0 || renameat(directory_, work_name_.c_str(), directory_, name_.c_str()) != 0) {
    fail_with(errno);
    return false;  // the destructor removes the work name
  }
  work_name_.clear();
  armed_directory = -1;
  return true;
}

std::string ReplacedFile::failure() const {
  return (path_ == "-" ? "standard output" : path_) + ": " + std::strerror(error_ ? error_ : EIO);
}

}  // namespace render
