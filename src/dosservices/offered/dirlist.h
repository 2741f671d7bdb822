// Offered to callers of the DOS-call interface; the program itself does not call it.
// Kept, with its tests, as part of that interface.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dosservices/dirlist.h"
#include "dosservices/module.h"

namespace dosservices {

// The directory listing of dosservices/dirlist.h without the count of the matches left out: the
// same rows and count.
void DIRLIST(DosServices& module, std::string_view filespec, std::span<std::string> names,
             std::span<std::string> extensions, std::span<std::int16_t> attributes,
             std::span<double> sizes, std::span<std::string> dates, std::span<std::string> times,
             std::int16_t& count);

}  // namespace dosservices
