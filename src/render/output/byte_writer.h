#pragma once

// Where a drawn document goes: a function that takes the next bytes and says whether they were
// written. The renderer itself opens no file.
#include <cstddef>
#include <functional>

namespace render {

using ByteWriter = std::function<bool(const unsigned char* bytes, std::size_t size)>;

}  // namespace render
