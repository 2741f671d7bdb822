#include "render/output/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets TZ for the life of the object, and puts back what was there.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// The creation date is the local time with its offset from UTC, whole hours or not, either side.
TEST(DocumentInfo, TheDateIsLocalTimeWithItsOffset) {
  struct Case {
    const char* zone;  // POSIX: the offset is west of Greenwich
    std::time_t when;
    const char* date;
  };
  for (const Case& c : {Case{"UTC0", 0, "1970-01-01T00:00:00+00:00"},
                        Case{"IST-5:30", 0, "1970-01-01T05:30:00+05:30"},
                        Case{"NST3:30", 0, "1969-12-31T20:30:00-03:30"},
                        Case{"CET-1", 1798150263, "2026-12-24T23:11:03+01:00"}}) {
    const TimeZone zone(c.zone);
    EXPECT_EQ(render::pdf_date(c.when), c.date) << c.zone;
  }
}

}  // namespace
