// The disk queries, offered to callers of the DOS-call interface; the program itself does not
// call them. Kept, with their tests, as part of that interface.
#pragma once

#include <cstdint>
#include <string>

#include "dosservices/dos_services.h"

namespace dosservices {

// The current directory of `drive` (0 the default drive, 1 A, 2 B, 3 C, ...): "\" followed by
// its path without the drive letter, "\" for a root directory. When DOS cannot give it (a drive
// that is not valid, a path longer than 63 characters) the result is the empty text, which no
// current directory has; after an error caught by the module trap it is the previous result.
std::string GETCURDIR(DosServices& module, std::int16_t drive);

// The current drive as its letter and ":" ("C:"); after an error caught by the module trap, the
// previous result ("" before the first).
std::string GETCURDRIVE(DosServices& module);

// Sectors per cluster, bytes per sector, free clusters and clusters of `drive` (0 the default
// drive, 1 A, 2 B, 3 C, ...). A drive that is not valid sets sectors to -1 and leaves the other
// three as they were. An error caught by the module trap leaves all four as they were.
void GETDISKFREE(DosServices& module, std::int16_t drive, double& sectors, double& bytes,
                 double& free, double& total);

}  // namespace dosservices
