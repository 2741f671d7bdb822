/*
 * Lists a directory for callers that do not need the number of matches left out, by calling the
 * fuller DIRLIST and dropping that number.
 */
#include "dosservices/offered/dirlist.h"

namespace dosservices {

void DIRLIST(DosServices& module, std::string_view filespec, std::span<std::string> names,
             std::span<std::string> extensions, std::span<std::int16_t> attributes,
             std::span<double> sizes, std::span<std::string> dates, std::span<std::string> times,
             std::int16_t& count) {
  std::int32_t left_out = 0;
  // The extra last argument selects the other overload; without it this would call itself.
  DIRLIST(module, filespec, names, extensions, attributes, sizes, dates, times, count, left_out);
}

}  // namespace dosservices
