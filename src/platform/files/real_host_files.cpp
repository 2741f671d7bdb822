/*
 * Serves file requests from the host's real files. An opening goes through the drive or the
 * printer port, and the file it yields is kept in a table whose index is the handle. Reads, writes
 * and the close find the file again by that index, and the close empties the slot. The drive is
 * told when a printer job is opened and when it is closed.
 */
#include "platform/files/real_host_files.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/drive/drive.h"
#include "platform/files/cached_file.h"
#include "platform/files/host_files.h"
#include "platform/port/printer_port.h"

namespace platform {
namespace {

class RealHostFiles final : public HostFiles {
 public:
  OpenResult open_source(std::string_view dos_name) override {
    const HostOpening opening = drive().open_source(dos_name);
    if (opening.failure != FileFailure::none) return {-1, opening.failure};
    return keep(std::make_unique<CachedFile>(opening.fd, CachedFile::Use::reading), FileFailure::none);
  }

  OpenResult open_printer(std::string_view dos_name, std::string_view job_title) override {
    const ResolvedPath::Status status = drive().resolve(dos_name).status;
    if (status != ResolvedPath::Status::device) {
      // Only the port is a printer; any other name is a printer that cannot be opened.
      return {-1, status == ResolvedPath::Status::path_not_found ? FileFailure::path_not_found
                                                                 : FileFailure::not_found};
    }
    PortOpening opening = open_printer_port(printer_target(), job_title);
    // The job may have made the port's file, or will put a new one in its place at the close.
    drive().port_file_changed();
    return keep(std::move(opening.file), opening.failure);
  }

  TransferResult read(FileHandle handle, char* buffer, std::size_t size) override {
    CachedFile* file = find(handle);
    return file ? file->read(buffer, size) : TransferResult{0, FileFailure::other};
  }

  TransferResult write(FileHandle handle, std::string_view bytes) override {
    CachedFile* file = find(handle);
    return file ? file->write(bytes) : TransferResult{0, FileFailure::other};
  }

  FileFailure close(FileHandle handle) override {
    CachedFile* file = find(handle);
    if (!file) return FileFailure::other;
    const FileFailure failure = file->close();
    // Told even when the close failed, and before the reset, which destroys the file asked here.
    if (file->is_writing()) drive().port_file_changed();
    files_[static_cast<std::size_t>(handle)].reset();
    return failure;
  }

  bool is_character_device(FileHandle handle) override {
    CachedFile* file = find(handle);
    return file && file->is_character_device();
  }

 private:
  OpenResult keep(std::unique_ptr<CachedFile> file, FileFailure failure) {
    // A missing file must never come back as a success, so a failure of none becomes other.
    if (!file) return {-1, failure == FileFailure::none ? FileFailure::other : failure};
    // Handles are slots of the table; a closed one is used again.
    const auto free_slot = std::find(files_.begin(), files_.end(), nullptr);
    // Taken before push_back, which may invalidate the iterators. With slot 1 of three empty the
    // handle is 1; with none empty it is 3, where push_back puts the file.
    const FileHandle handle = static_cast<FileHandle>(free_slot - files_.begin());
    if (free_slot == files_.end()) {
      files_.push_back(std::move(file));
    } else {
      *free_slot = std::move(file);
    }
    return {handle, FileFailure::none};
  }

  // Null for a negative, unknown or closed handle. A closed handle must not be kept: its slot may
  // hold another file later.
  CachedFile* find(FileHandle handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= files_.size()) return nullptr;
    return files_[static_cast<std::size_t>(handle)].get();
  }

  std::vector<std::unique_ptr<CachedFile>> files_;
};

}  // namespace

HostFiles& real_host_files() {
  // Made at the first call and shared by every caller, so all handles come from one table.
  static RealHostFiles files;
  return files;
}

}  // namespace platform
