#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names the user gave as the run shows them: on the console, and joined in the name a job
// goes by in a PDF's title and in a print queue.
namespace driver {

// What standard input is called where a file's name would stand.
inline constexpr std::string_view standard_input_name = "(standard input)";

// A name the user gave, as the console shows it: every byte as given but the control bytes (00h
// to 1Fh, 7Fh, and the C1 controls U+0080 to U+009F in UTF-8), which a terminal would act on,
// each shown as "?".
std::string console_name(std::string_view name);

// About how many characters of names a title holds before it says how many more there are.
inline constexpr std::size_t job_title_room = 200;

// The FILESPECs as given, joined by blanks, as readable text (codepage::readable_text). Past
// job_title_room characters it names no more of them and says how many it left out:
// "A.C B.C ... and 9,998 more"; a first FILESPEC longer than that is cut there and ends in "...".
// However many FILESPECs and however long they are, the title stays within a few hundred bytes.
std::string job_title(const std::vector<std::string>& filespecs);

}  // namespace driver
