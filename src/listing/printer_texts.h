#pragma once

#include <string>
#include <string_view>

// The escape character that begins every printer command and the CR LF that ends every printed
// row. They are built once, right after the printer channel opens, and live for the whole run.
namespace listing {

void build_printer_texts();
const std::string& escape_text();
const std::string& line_end_text();

// A printer command: the escape character followed by `literal`.
std::string printer_command(std::string_view literal);

inline constexpr char form_feed = '\x0c';

}  // namespace listing
