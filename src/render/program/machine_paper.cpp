#include "render/program/machine_paper.h"

#include <fcntl.h>
#include <paper.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace render {
namespace {

// libpaper reads its settings file to the end of the first word, growing the word as it goes,
// and opens whatever the path names: a device gives it bytes without end, a FIFO blocks it.
// A settings file holds a paper name and perhaps comments, so anything larger is no setting.
constexpr off_t largest_settings_file = 64 << 10;

// Whether `path` is a regular file that can be read and is small enough to be a paper setting.
// It is opened without blocking, so that a FIFO there is refused rather than waited on.
bool usable_settings_file(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  const bool usable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      status.st_size <= largest_settings_file;
  ::close(fd);
  return usable;
}

// The name the settings give, or empty when they give none. PAPERSIZE names the paper itself;
// without it libpaper reads the file PAPERCONF names, else its own settings file, which is only
// handed to it when it is a usable file.
std::string named_paper() {
  if (std::getenv("PAPERSIZE") == nullptr && !usable_settings_file(systempapersizefile()))
    return {};
  char* const named = systempapername();  // allocated for the caller; none when nothing is set
  std::string name = named ? named : "";
  std::free(named);
  return name;
}

}  // namespace

Paper machine_paper() {
  std::string name = named_paper();
  if (name.empty() && defaultpapername()) name = defaultpapername();
  return paper_of_size_name(name);
}

}  // namespace render
