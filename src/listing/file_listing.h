#pragma once

#include <string_view>

#include "listing/page_header.h"
#include "listing/text/source_encoding.h"

namespace io {
class Session;
}  // namespace io

namespace listing {

// The error trap that the driver has made active. The listing switches it twice per line, so
// making a trap active is a plain assignment.
enum class Trap { none, printer_error, open_error, read_error };

// Prints the source file open on the session's source channel as pages: a header on every page, one
// numbered row per line and continuation rows of 150 characters for the rest of a longer line,
// however long. A line that finds 40 rows on its page starts the next page; a line's form feeds
// end the page there, and the line goes on as continuation rows on the next page. A page starts
// only when a row is to go on it, and holds at most 41 rows. Returns at the end of the file, with
// the printer-error trap active; the caller's form feed ends the last page. Before each
// end-of-file test and read the read-error trap becomes active, before each output the
// printer-error trap. The headers show `file_name` in `form`; the source's bytes are read as
// `encoding` says.
void list_file(io::Session& session, std::string_view file_name, Trap& active_trap,
               NameForm form = NameForm::dos, SourceEncoding encoding = SourceEncoding::detect);

}  // namespace listing
