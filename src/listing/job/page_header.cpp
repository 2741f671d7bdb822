#include "listing/job/page_header.h"

#include <string>

#include "io/texts/date_text.h"
#include "io/texts/text_operations.h"
#include "listing/job/decimal_digits.h"
#include "listing/job/printer_texts.h"
#include "listing/job/prnout.h"

namespace listing {
namespace {

constexpr int centring_width = 175;  // columns over which the name is centred

}  // namespace

void PAGEHEADER(std::string_view file_name, std::int32_t page_number) {
  for (const std::string_view command : page_layout_commands) PRNOUT(printer_command(command));
  PRNOUT(printer_command("*p0x185Y"));  // the header row

  // Names of 2 to 12 characters keep both gaps positive.
  const int x = (centring_width - static_cast<int>(file_name.size())) / 2;
  std::string header = io::date_text();
  header.append(static_cast<std::size_t>(x - 10), ' ');
  header.append(io::upper_case(file_name));
  header.append(static_cast<std::size_t>(x - 12), ' ');
  header.append("Page: ");
  append_decimal(header, static_cast<std::uint64_t>(page_number));
  header.append(line_end_text);
  PRNOUT(header);
  PRNOUT(line_end_text);
  PRNOUT(line_end_text);
}

}  // namespace listing
