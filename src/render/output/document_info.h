#pragma once

// What a PDF says about itself: its title, the program that made it and when.
#include <ctime>
#include <string>

namespace render {

struct DocumentInfo {
  std::string title;
  std::string creator;
  std::string created;  // ISO 8601 with the offset from UTC, as pdf_date writes it
};

// `when` in local time as ISO 8601 with its offset from UTC: 2026-12-23T14:05:09+01:00.
std::string pdf_date(std::time_t when);

}  // namespace render
