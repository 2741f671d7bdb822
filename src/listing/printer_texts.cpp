/*
 * Keeps the escape and line-end texts in two file-wide strings, empty until build_printer_texts
 * fills them; a command made before that would lack its escape character.
 */
#include "listing/printer_texts.h"

#include "io/text_ops.h"

namespace listing {
namespace {

std::string escape;
std::string line_end;

}  // namespace

void build_printer_texts() {
  escape = io::character_of_code(0x1b);
  line_end = io::join(io::character_of_code(0x0d), io::character_of_code(0x0a));
}

const std::string& escape_text() { return escape; }
const std::string& line_end_text() { return line_end; }

std::string printer_command(std::string_view literal) { return io::join(escape, literal); }

}  // namespace listing
