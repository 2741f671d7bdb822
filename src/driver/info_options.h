#pragma once

// The options a Unix user reaches for before anything else: --help (or -h) and --version.
namespace driver {

// When the only argument is --help, -h or --version: writes the usage text or the version to
// standard output and returns true, before any banner or printer. Otherwise does nothing; a file
// of such a name is still reached as ./--help.
bool answer_info_option();

}  // namespace driver
