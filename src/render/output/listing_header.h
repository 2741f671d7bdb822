#pragma once

// Where a file of a listing job starts. A listing opens every page with a header row of the date,
// the file's name and the page number ("12-23-2026   MAIN.C   Page: 1"); a page whose header
// gives page 1 is the first page of a file. The outline of a PDF follows these headers.
#include <optional>
#include <string>

#include "render/page.h"

namespace render {

// The file name in the header of `page` when that header says page 1 (UTF-8, as printed, blanks
// within it kept); none
// for any other page, and for a page whose first row is no listing header at all.
std::optional<std::string> file_starting_on(const Page& page);

}  // namespace render
