#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "platform/current_directory.h"
#include "platform/dos_path.h"
#include "platform/host_file.h"
#include "platform/host_files.h"
#include "platform/printer_file.h"
#include "platform/printer_port.h"

namespace platform {
namespace {

// Opens a resolved source file for reading. Opened without blocking, so that an entry that turned
// into a FIFO since the lookup cannot hang the open; checked again after the open, so that only
// an ordinary file is read (never a FIFO or device, whose reads could hang) and never the
// printer port's own file, even when it came into being since the lookup.
std::unique_ptr<HostFile> open_source_path(const std::string& host_path, FileFailure& failure) {
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    failure = failure_of_host_error(errno);
    return nullptr;
  }
  struct stat status {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &status) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    failure = failure_of_host_error(errno);
    ::close(fd);
    return nullptr;
  }
  const bool port_file = printer_file_identity() == FileIdentity{status.st_dev, status.st_ino};
  if (!S_ISREG(status.st_mode) || port_file) {
    failure = S_ISDIR(status.st_mode) ? FileFailure::access_denied : FileFailure::not_found;
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostFile>(fd, HostFile::Use::reading);
}

FileFailure failure_of_lookup(ResolvedPath::Status status) {
  switch (status) {
    case ResolvedPath::Status::found: return FileFailure::none;
    case ResolvedPath::Status::path_not_found: return FileFailure::path_not_found;
    case ResolvedPath::Status::not_found:
    case ResolvedPath::Status::device: break;
  }
  return FileFailure::not_found;
}

class RealHostFiles final : public HostFiles {
 public:
  OpenResult open_source(std::string_view dos_name) override {
    const ResolvedPath resolved = resolve_dos_path(dos_name);
    FileFailure failure = failure_of_lookup(resolved.status);
    if (failure != FileFailure::none) return {-1, failure};
    if (resolved.is_directory) return {-1, FileFailure::access_denied};
    return keep(open_source_path(resolved.host_path, failure), failure);
  }

  OpenResult open_printer(std::string_view dos_name) override {
    const ResolvedPath::Status status = resolve_dos_path(dos_name).status;
    if (status != ResolvedPath::Status::device) {
      // Only the port is a printer; any other name is a printer that cannot be opened.
      return {-1, status == ResolvedPath::Status::path_not_found ? FileFailure::path_not_found
                                                                 : FileFailure::not_found};
    }
    PortOpening opening = open_printer_port(printer_target());
    return keep(std::move(opening.file), opening.failure);
  }

  TransferResult read(FileHandle handle, char* buffer, std::size_t size) override {
    HostFile* file = find(handle);
    return file ? file->read(buffer, size) : TransferResult{0, FileFailure::other};
  }

  TransferResult write(FileHandle handle, std::string_view bytes) override {
    HostFile* file = find(handle);
    return file ? file->write(bytes) : TransferResult{0, FileFailure::other};
  }

  FileFailure close(FileHandle handle) override {
    HostFile* file = find(handle);
    if (!file) return FileFailure::other;
    const FileFailure failure = file->close();
    files_[static_cast<std::size_t>(handle)].reset();
    return failure;
  }

  bool is_character_device(FileHandle handle) override {
    HostFile* file = find(handle);
    return file && file->is_character_device();
  }

  std::string current_directory() override {
    if (std::optional<std::string> dos = current_dos_directory()) return *dos;
    // A directory without a DOS name for every part: its host path is as long a stand-in.
    const std::string& host = current_host_directory();
    std::string stand_in = host.empty() ? host : host.substr(1);
    std::replace(stand_in.begin(), stand_in.end(), '/', '\\');
    return stand_in;
  }

 private:
  OpenResult keep(std::unique_ptr<HostFile> file, FileFailure failure) {
    if (!file) return {-1, failure == FileFailure::none ? FileFailure::other : failure};
    // Handles are slots of the table; a closed one is used again.
    const auto free_slot = std::find(files_.begin(), files_.end(), nullptr);
    const FileHandle handle = static_cast<FileHandle>(free_slot - files_.begin());
    if (free_slot == files_.end()) {
      files_.push_back(std::move(file));
    } else {
      *free_slot = std::move(file);
    }
    return {handle, FileFailure::none};
  }

  HostFile* find(FileHandle handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= files_.size()) return nullptr;
    return files_[static_cast<std::size_t>(handle)].get();
  }

  std::vector<std::unique_ptr<HostFile>> files_;
};

}  // namespace

HostFiles& real_host_files() {
  static RealHostFiles files;
  return files;
}

}  // namespace platform
