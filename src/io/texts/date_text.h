#pragma once

#include <string>

#include "platform/process/clock.h"

namespace io {

// Today's date as MM-DD-YYYY, kept between calls. The text is made again only when the clock
// gives another date, so a header on every page costs a clock reading and no formatting.
class DateText {
 public:
  const std::string& of_today(platform::Clock& clock);

 private:
  platform::LocalDate made_for_{0, 0, 0};
  std::string text_ = std::string(10, ' ');
};

class Session;

// Today's date from the clock of `session`'s machine, kept in the session.
const std::string& date_text(Session& session);

}  // namespace io
