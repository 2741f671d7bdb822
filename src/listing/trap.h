#pragma once

// The error trap that the driver has made active. The listing switches it twice per line, so
// making a trap active is a plain assignment.
namespace listing {

enum class Trap { none, printer_error, open_error, read_error };

}  // namespace listing
