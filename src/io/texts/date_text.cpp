#include "io/texts/date_text.h"

#include "platform/process/clock.h"

namespace io {
namespace {

// Writes `value` as `width` digits ending at `end`, the last ones when it has more.
void put_digits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
}

}  // namespace

const std::string& date_text() {
  static platform::LocalDate made_for{0, 0, 0};
  static std::string text(10, ' ');
  const platform::LocalDate today = platform::clock().today();
  if (today.year != made_for.year || today.month != made_for.month || today.day != made_for.day) {
    put_digits(text.data() + 2, today.month, 2);
    text[2] = '-';
    put_digits(text.data() + 5, today.day, 2);
    text[5] = '-';
    put_digits(text.data() + 10, today.year, 4);
    made_for = today;
  }
  return text;
}

}  // namespace io
