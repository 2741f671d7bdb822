#pragma once

#include <string_view>

namespace io {
class Session;
}  // namespace io

namespace listing {

// The only path to the printer: appends `text` unchanged to the session's printer channel, which
// hands the host its bytes a block at a time; an empty text adds nothing. A host failure found when
// a block goes out raises a numbered error.
void PRNOUT(io::Session& session, std::string_view text);

}  // namespace listing
