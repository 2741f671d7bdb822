// Offered to callers of the DOS-call interface; the program itself does not call it.
// Kept, with its tests, as part of that interface.
#pragma once

#include <string>

#include "dosservices/module.h"

namespace dosservices {

// The current drive as its letter and ":" ("C:"); after an error caught by the module trap, the
// previous result ("" before the first).
std::string GETCURDRIVE(DosServices& module);

}  // namespace dosservices
