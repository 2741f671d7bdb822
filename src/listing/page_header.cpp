#include "listing/page_header.h"

#include <string>

#include "io/date_text.h"
#include "io/number_text.h"
#include "io/text_ops.h"
#include "listing/prnout.h"
#include "listing/printer_texts.h"

namespace listing {
namespace {

constexpr int centring_width = 175;  // columns over which the name is centred

}  // namespace

void PAGEHEADER(std::string_view file_name, std::int32_t page_number) {
  PRNOUT(printer_command("&l6D"));  // 6 lines per inch
  PRNOUT(printer_command("&a0L"));  // left margin 0
  PRNOUT(printer_command("&l0E"));  // top margin 0
  PRNOUT(printer_command("&l51F")); // text length 51 lines
  PRNOUT(printer_command("*p0x185Y"));  // the header row

  const int x = (centring_width - static_cast<int>(file_name.size())) / 2;
  std::string header = io::date_text();
  header = io::join(header, io::blanks(x - 10));
  header = io::join(header, io::upper_case(file_name));
  header = io::join(header, io::blanks(x - 12));
  header = io::join(header, "Page: ");
  header = io::join(header, io::trim(io::number_text(page_number)));
  PRNOUT(io::join(header, line_end_text()));
  PRNOUT(line_end_text());
  PRNOUT(line_end_text());
}

}  // namespace listing
