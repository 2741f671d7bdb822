/*
 * Builds a printer command, reserving its full length first so neither append has to reallocate.
 */
#include "listing/job/printer_texts.h"

namespace listing {

std::string printer_command(std::string_view literal) {
  std::string command;
  command.reserve(escape_text.size() + literal.size());
  return command.append(escape_text).append(literal);
}

}  // namespace listing
