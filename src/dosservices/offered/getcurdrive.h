#pragma once

#include <string>

namespace dosservices {

// The current drive as its letter and ":" ("C:"); after an error caught by the module trap, the
// previous result ("" before the first).
std::string GETCURDRIVE();

}  // namespace dosservices
