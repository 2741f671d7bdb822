#include "platform/printer_file.h"

#include <sys/stat.h>

#include <string>

#include "platform/current_directory.h"
#include "platform/directory_view.h"
#include "platform/printer_target.h"

namespace platform {

std::optional<FileIdentity> printer_file_identity() {
  const PrinterTarget target = printer_target();
  if (target.kind != PrinterTarget::Kind::file || target.path.empty()) return std::nullopt;
  const std::string& directory = current_host_directory();
  const std::string path = target.path.front() == '/' || directory.empty()
                               ? target.path
                               : host_child_path(directory, target.path);
  // A link planted as the default port is no file of the port's: the job replaces it.
  struct stat info {};
  const int found = target.follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (found != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace platform
