#pragma once

#include <string_view>

// The frame of a print job: the set-up sent once per run before the first file, and the end sent
// after the last one, on the printer channel of the session each is handed; and PRNOUT, the
// path of every byte of the job to the printer.
namespace io {
class Session;
}  // namespace io

namespace listing {

// Resets the printer, selects landscape and the 16.6-pitch line-printer font, and defines and
// enables macro 1, which draws the eight grey bands on every page: 52 writes, 350 bytes.
void job_setup(io::Session& session);

// Sends the printer reset, then closes the printer channel.
void job_end(io::Session& session);

// Appends `text` unchanged to the block of the session's printer channel, through the reserve
// and commit that the rows written in place use; the block goes to the host when full. An empty
// text adds nothing. A host failure found when a block goes out raises a numbered error.
void PRNOUT(io::Session& session, std::string_view text);

}  // namespace listing
