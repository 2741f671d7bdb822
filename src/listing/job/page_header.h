#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "listing/job/header_name.h"

namespace io {
class Session;
}  // namespace io

namespace listing {

// The page headers of one listing. Each starts a page on the session's printer channel: the page
// layout, the cursor to the header row, and the header line of date, centred file name and page
// number, followed by two blank rows; the name shows in `form` (header_name.h). All but the page
// number is made again only for another file or another date.
class PageHeaders {
 public:
  explicit PageHeaders(NameForm form = NameForm::dos) : form_(form) {}
  void write(io::Session& session, std::string_view file_name, std::int32_t page_number);

 private:
  void make(std::string_view file_name, const std::string& date);

  NameForm form_;
  std::string file_name_;
  std::string date_;
  std::string fixed_;  // everything before the page number
};

// One page header, as PageHeaders::write.
void PAGEHEADER(io::Session& session, std::string_view file_name, std::int32_t page_number);

}  // namespace listing
