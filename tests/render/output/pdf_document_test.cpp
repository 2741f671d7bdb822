#include "render/output/pdf_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "render/render_support.h"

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

// In UTC the date is the same in every time zone.
TEST(DocumentInfo, AnUtcDateIsTheSameInEveryZone) {
  for (const char* zone_name : {"UTC0", "IST-5:30", "NST3:30", "CET-1"}) {
    const TimeZone zone(zone_name);
    EXPECT_EQ(render::pdf_date(1798150263, true), "2026-12-24T22:11:03+00:00") << zone_name;
  }
}

// A long listing, its pages many at once on the helpers and the objects made meanwhile (the
// object streams, the outline, the fonts at the end), makes the same bytes on every run, and
// they are those written without a helper.
TEST(PdfDocument, TheSamePagesMakeTheSameBytesOnEveryRun) {
  const std::vector<render::Page> pages =
      render_support::pages_of(render_support::data_file("examples/stream.pcl"));
  ASSERT_FALSE(pages.empty());
  auto written = [&pages](unsigned helpers) {
    std::string pdf;
    render::PdfDocument document(
        [&pdf](const unsigned char* bytes, std::size_t size) {
          pdf.append(reinterpret_cast<const char*>(bytes), size);
          return true;
        },
        {"listing", "test", "2026-12-24T23:11:03+01:00"}, helpers);
    for (int copy = 0; copy < 40; ++copy) {
      for (const render::Page& page : pages) document.add(page);
      document.outline_last_page("copy " + std::to_string(copy));
    }
    EXPECT_TRUE(document.finish());
    return pdf;
  };
  const std::string alone = written(0);
  for (int run = 0; run < 6; ++run) {
    const std::string pdf = written(3);
    const auto differ = std::mismatch(pdf.begin(), pdf.end(), alone.begin(), alone.end());
    EXPECT_TRUE(pdf == alone) << "run " << run << ": " << pdf.size() << " bytes against "
                              << alone.size() << ", the first differing at byte "
                              << differ.first - pdf.begin();
  }
}

}  // namespace
