#include "platform/drive_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/drive/drive.h"
#include "platform/port/printer_port.h"

namespace platform {

OpenResult DriveFiles::open_source(std::string_view dos_name) {
  const HostOpening opening = drive_.open_source(dos_name);
  if (opening.failure != FileFailure::none) return {-1, opening.failure};
  // The drive hands out only a regular file, opened blocking, whose status it has taken.
  return keep(std::make_unique<OpenFile>(opening.fd, OpenFile::Use::reading, OpenFile::Known{}),
              FileFailure::none);
}

OpenResult DriveFiles::open_standard_input() {
  // A descriptor of its own, so that the source's close leaves the program's one open.
  const int fd = ::fcntl(host_.standard_input, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return {-1, failure_of_host_error(errno)};
  return keep(std::make_unique<OpenFile>(fd, OpenFile::Use::reading), FileFailure::none);
}

OpenResult DriveFiles::open_printer(std::string_view dos_name, std::string_view job_title) {
  const ResolvedPath::Status status = drive_.resolve(dos_name).status;
  if (status != ResolvedPath::Status::device) {
    // Only the port is a printer; any other name is a printer that cannot be opened.
    return {-1, status == ResolvedPath::Status::path_not_found ? FileFailure::path_not_found
                                                               : FileFailure::not_found};
  }
  // A relative target is in the drive's current directory, the working directory of the
  // machine's tree, wherever the process itself stands.
  PortOpening opening =
      open_printer_port(placed_in(port_.target(), drive_.current_host_directory()), job_title,
                        host_.write_stall_limit, *host_.rename);
  // The job may have made the port's file, or will put a new one in its place at the close.
  port_.file_changed();
  return keep(std::move(opening.file), opening.failure);
}

TransferResult DriveFiles::read(FileHandle handle, char* buffer, std::size_t size) {
  OpenFile* file = find(handle);
  return file ? file->read(buffer, size) : TransferResult{0, FileFailure::other};
}

TransferResult DriveFiles::write(FileHandle handle, std::string_view bytes) {
  OpenFile* file = find(handle);
  return file ? file->write(bytes) : TransferResult{0, FileFailure::other};
}

FileFailure DriveFiles::close(FileHandle handle) {
  OpenFile* file = find(handle);
  if (!file) return FileFailure::other;
  const FileFailure failure = file->close();
  if (file->is_writing()) port_.file_changed();
  files_[static_cast<std::size_t>(handle)].reset();
  return failure;
}

bool DriveFiles::is_character_device(FileHandle handle) {
  OpenFile* file = find(handle);
  return file && file->is_character_device();
}

OpenResult DriveFiles::keep(std::unique_ptr<OpenFile> file, FileFailure failure) {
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

OpenFile* DriveFiles::find(FileHandle handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= files_.size()) return nullptr;
  return files_[static_cast<std::size_t>(handle)].get();
}

}  // namespace platform
