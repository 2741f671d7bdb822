/*
 * Turns a host failure into the program's error number, with one function for each kind of
 * request. The functions keep no state and raise nothing; the number is returned for the caller to
 * use.
 */
#include "io/device_failure.h"

#include "io/numbered_error.h"

namespace io {

using platform::FileFailure;

int transfer_error(FileFailure failure, bool character_device) {
  switch (failure) {
    case FileFailure::lock_violation:
    case FileFailure::write_protected: return err::permission_denied;
    // A printer driver says "out of paper" as a full device; a full disk is a full disk.
    case FileFailure::no_space: return character_device ? err::out_of_paper : err::disk_full;
    case FileFailure::not_ready:
      return character_device ? err::device_timeout : err::disk_not_ready;
    case FileFailure::write_fault: return err::device_fault;
    // Failures without a case of their own end here, so a new FileFailure value gets a general
    // access or I/O error until it is given one.
    default: return character_device ? err::device_io_error : err::path_file_access_error;
  }
}

int short_write_error(bool character_device) {
  return character_device ? err::device_io_error : err::disk_full;
}

int source_open_error(FileFailure failure) {
  switch (failure) {
    case FileFailure::path_not_found: return err::path_not_found;
    case FileFailure::lock_violation: return err::permission_denied;
    case FileFailure::access_denied: return err::path_file_access_error;
    // A failure not listed, no_room included, reads as a missing file here, while a printer port
    // reports no_room as too many files.
    default: return err::file_not_found;
  }
}

int printer_open_error(FileFailure failure) {
  switch (failure) {
    case FileFailure::path_not_found: return err::path_not_found;
    case FileFailure::lock_violation: return err::permission_denied;
    case FileFailure::no_room: return err::too_many_files;
    default: return err::path_file_access_error;
  }
}

}  // namespace io
