/*
 * Holds the message text of each error number, the throw that raises one, and the choice of number
 * for a failed host request. The mapping functions only return a number; nothing is thrown until
 * it is passed to raise_error, and what() then finds the text from the number stored in the
 * exception.
 */
#include "io/numbered_error.h"

namespace io {

// Each text must stay a string literal: the view outlives the call, and what() relies on the NUL
// that ends a literal.
std::string_view error_message(int number) {
  switch (number) {
    case err::illegal_function_call: return "Illegal function call";
    case err::out_of_string_space: return "Out of string space";
    case err::device_timeout: return "Device timeout";
    case err::device_fault: return "Device fault";
    case err::out_of_paper: return "Out of paper";
    case err::bad_file_name_or_number: return "Bad file name or number";
    case err::file_not_found: return "File not found";
    case err::bad_file_mode: return "Bad file mode";
    case err::file_already_open: return "File already open";
    case err::device_io_error: return "Device I/O error";
    case err::disk_full: return "Disk full";
    case err::input_past_end: return "Input past end of file";
    case err::bad_file_name: return "Bad file name";
    case err::too_many_files: return "Too many files";
    case err::device_unavailable: return "Device unavailable";
    case err::permission_denied: return "Permission denied";
    case err::disk_not_ready: return "Disk not ready";
    case err::disk_media_error: return "Disk-media error";
    case err::path_file_access_error: return "Path/File access error";
    case err::path_not_found: return "Path not found";
    default: return "Unprintable error";
  }
}

// The text is looked up at each call and nothing is allocated, which suits noexcept; data() can
// serve as a C string because the view covers a whole literal.
const char* NumberedError::what() const noexcept { return error_message(number_).data(); }

void raise_error(int number) { throw NumberedError(number); }

using platform::FileFailure;

// The same failure splits by target: not_ready is a timeout on a character device but "Disk not
// ready" on a disk file. Locks, write protection and write faults give one number for both.
int transfer_error(FileFailure failure, bool character_device) {
  switch (failure) {
    case FileFailure::lock_violation:
    case FileFailure::write_protected: return err::permission_denied;
    // A printer driver says "out of paper" as a full device; a full disk is a full disk.
    case FileFailure::no_space: return character_device ? err::out_of_paper : err::disk_full;
    case FileFailure::not_ready:
      return character_device ? err::device_timeout : err::disk_not_ready;
    case FileFailure::write_fault: return err::device_fault;
    default: return character_device ? err::device_io_error : err::path_file_access_error;
  }
}

// No FileFailure exists to go by here, so the kind of target alone decides.
int short_write_error(bool character_device) {
  return character_device ? err::device_io_error : err::disk_full;
}

int source_open_error(FileFailure failure) {
  switch (failure) {
    case FileFailure::path_not_found: return err::path_not_found;
    case FileFailure::lock_violation: return err::permission_denied;
    // Kept apart from the lock case above: a refused open gives the path/file access error, a
    // locked file gives permission denied.
    case FileFailure::access_denied: return err::path_file_access_error;
    default: return err::file_not_found;
  }
}

int printer_open_error(FileFailure failure) {
  switch (failure) {
    case FileFailure::path_not_found: return err::path_not_found;
    case FileFailure::lock_violation: return err::permission_denied;
    case FileFailure::no_room: return err::too_many_files;
    // Access denied has no case here and falls to this default, which gives the same number as for
    // a source file.
    default: return err::path_file_access_error;
  }
}

}  // namespace io
