#pragma once

#include <string>
#include <vector>

// The name a job goes by in a PDF's title and in a print queue.
namespace driver {

// About how many characters of names a title holds before it says how many more there are.
inline constexpr std::size_t job_title_room = 200;

// The FILESPECs as given, joined by blanks, as readable text (codepage::readable_text). Past
// job_title_room characters it names no more of them and says how many it left out:
// "A.C B.C ... and 9,998 more"; a first FILESPEC longer than that is cut there and ends in "...".
// However many FILESPECs and however long they are, the title stays within a few hundred bytes.
std::string job_title(const std::vector<std::string>& filespecs);

}  // namespace driver
