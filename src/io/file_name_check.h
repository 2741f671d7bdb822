#pragma once

#include <string>
#include <string_view>

// The checks a file name passes before a channel hands it to the host.
namespace io {

// The longest full path (drive, directory and name) a channel accepts.
inline constexpr std::size_t max_full_path_length = 129;

// The full DOS path of `name` as MS-DOS completes it: the drive (C: when none is given), the
// current directory `current_directory` (for a relative name on drive C:), and the name, with
// "." and ".." taken out. Separators become backslashes. The name is taken apart as the lookup
// takes it (platform::split_dos_path): a drive is a letter and a colon at the start.
std::string full_dos_path(std::string_view name, std::string_view current_directory);

// 0 when `name` may be opened; else the error it raises: 52 for an empty name, 64 for a wildcard
// or a NUL, a component longer than a host name can be, or a full path longer than 129
// characters. Every other byte may stand in a host name typed in full (control bytes, bytes from
// 7Fh up, " + , ; < = > [ ] |, a colon after the start), which the lookup takes as that name, so
// such a component is checked as a host name, not as a DOS name.
int file_name_error(std::string_view name, std::string_view current_directory);

}  // namespace io
