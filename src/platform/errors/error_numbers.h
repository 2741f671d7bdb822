#pragma once

#include <cstdint>

// Every error number of the program, named once for all layers: the numbers that a failing
// operation raises and the traps catch (1 to 255), and the codes that a DOS request gives in ax
// when it fails. They sit in the lowest layer because the channels and the DOS services module
// both raise them.
namespace platform {

namespace err {
// The program's error numbers; io::error_message gives their texts.
enum ErrorNumber : int {
  illegal_function_call = 5,
  overflow = 6,
  out_of_string_space = 14,  // memory or text space exhausted
  device_timeout = 24,
  device_fault = 25,
  out_of_paper = 27,
  bad_file_name_or_number = 52,
  file_not_found = 53,
  bad_file_mode = 54,
  file_already_open = 55,
  device_io_error = 57,
  disk_full = 61,
  input_past_end = 62,
  bad_file_name = 64,
  too_many_files = 67,
  device_unavailable = 68,
  permission_denied = 70,
  disk_not_ready = 71,
  disk_media_error = 72,
  path_file_access_error = 75,
  path_not_found = 76,
};
}  // namespace err

namespace dos_error {
// The codes of the DOS requests that the drive serves.
enum DosError : std::uint16_t {
  invalid_function = 1,
  file_not_found = 2,
  path_not_found = 3,
  invalid_memory_address = 9,
  invalid_drive = 15,
  no_more_files = 18,
};
}  // namespace dos_error

}  // namespace platform
