#include "io/texts/date_text.h"

#include "io/session.h"

namespace io {
namespace {

// Writes `value` as `width` digits ending at `end`, the last ones when it has more.
void put_digits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
}

}  // namespace

const std::string& DateText::of_today(platform::Clock& clock) {
  const platform::LocalDate today = clock.today();
  if (today.year != made_for_.year || today.month != made_for_.month ||
      today.day != made_for_.day) {
    put_digits(text_.data() + 2, today.month, 2);
    text_[2] = '-';
    put_digits(text_.data() + 5, today.day, 2);
    text_[5] = '-';
    put_digits(text_.data() + 10, today.year, 4);
    made_for_ = today;
  }
  return text_;
}

const std::string& date_text(Session& session) { return session.date.of_today(session.clock()); }

}  // namespace io
