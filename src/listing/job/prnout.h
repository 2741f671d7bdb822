#pragma once

#include <string_view>

namespace listing {

// The only path to the printer: appends `text` unchanged to the printer channel, which hands the
// host its bytes a block at a time; an empty text adds nothing. A host failure found when a block
// goes out raises a numbered error.
void PRNOUT(std::string_view text);

}  // namespace listing
