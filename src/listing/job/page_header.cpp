#include "listing/job/page_header.h"

#include <cstring>
#include <string>

#include "io/channels/binary_output.h"
#include "io/channels/channels.h"
#include "io/texts/date_text.h"
#include "io/texts/text_operations.h"
#include "listing/job/decimal_digits.h"
#include "listing/job/printer_texts.h"

namespace listing {
namespace {

constexpr int centring_width = 175;  // columns over which the name is centred
constexpr std::string_view after_page_number = "\r\n\r\n\r\n";  // the line end, two blank rows

// Everything of a page header before its page number: the page layout, the cursor to the header
// row, the date and the centred name. Made again only for another file or another date.
class FixedPart {
 public:
  const std::string& of(std::string_view file_name, const std::string& date) {
    if (text_.empty() || file_name != file_name_ || date != date_) make(file_name, date);
    return text_;
  }

 private:
  void make(std::string_view file_name, const std::string& date) {
    file_name_ = file_name;
    date_ = date;
    text_.clear();
    for (const std::string_view command : page_layout_commands) text_.append(printer_command(command));
    text_.append(printer_command("*p0x185Y"));  // the header row
    // Names of 2 to 12 characters keep both gaps positive.
    const int x = (centring_width - static_cast<int>(file_name.size())) / 2;
    text_.append(date);
    text_.append(static_cast<std::size_t>(x - 10), ' ');
    text_.append(io::upper_case(file_name));
    text_.append(static_cast<std::size_t>(x - 12), ' ');
    text_.append("Page: ");
  }

  std::string file_name_;
  std::string date_;
  std::string text_;
};

FixedPart fixed_part;

}  // namespace

void PAGEHEADER(io::Session& session, std::string_view file_name, std::int32_t page_number) {
  const std::string& fixed = fixed_part.of(file_name, io::date_text(session));
  std::string number;
  append_decimal(number, static_cast<std::uint64_t>(page_number));
  // One text, built where it goes out.
  io::Channel& printer = io::binary_channel(session, io::printer_channel);
  const std::size_t size = fixed.size() + number.size() + after_page_number.size();
  char* at = io::reserve(printer, size);
  std::memcpy(at, fixed.data(), fixed.size());
  std::memcpy(at + fixed.size(), number.data(), number.size());
  std::memcpy(at + fixed.size() + number.size(), after_page_number.data(), after_page_number.size());
  io::commit(printer, size);
}

}  // namespace listing
