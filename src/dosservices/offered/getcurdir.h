// Offered to callers of the DOS-call interface; the program itself does not call it.
// Kept, with its tests, as part of that interface.
#pragma once

#include <cstdint>
#include <string>

#include "dosservices/module.h"

namespace dosservices {

// The current directory of `drive` (0 the default drive, 1 A, 2 B, 3 C, ...): "\" followed by
// its path without the drive letter, "\" for a root directory. When DOS cannot give it (a drive
// that is not valid, a path longer than 63 characters) the result is the empty text, which no
// current directory has; after an error caught by the module trap it is the previous result.
std::string GETCURDIR(DosServices& module, std::int16_t drive);

}  // namespace dosservices
