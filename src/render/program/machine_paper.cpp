#include "render/program/machine_paper.h"

#include <paper.h>
#include <sys/types.h>

#include <cstdlib>
#include <string>

#include "posix/host_file.h"

namespace render {
namespace {

// libpaper reads its settings file to the end of the first word, growing the word as it goes,
// and opens whatever the path names: a device gives it bytes without end, a FIFO blocks it.
// A settings file holds a paper name and perhaps comments, so anything larger is no setting.
constexpr off_t largest_settings_file = 64 << 10;

// The name the settings give, or empty when they give none. PAPERSIZE names the paper itself;
// without it libpaper reads the file PAPERCONF names, else its own settings file, which is only
// handed to it when it is a usable file.
std::string named_paper() {
  if (std::getenv("PAPERSIZE") == nullptr &&
      !posix::small_readable_file(systempapersizefile(), largest_settings_file))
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
