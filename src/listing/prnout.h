#pragma once

#include <string_view>

namespace listing {

// The only path to the printer: writes `text` to the printer channel unchanged, as one write
// request; an empty text writes nothing. A failing write raises a numbered error.
void PRNOUT(std::string_view text);

}  // namespace listing
