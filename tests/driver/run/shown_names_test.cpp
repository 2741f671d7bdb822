// A job's title: the FILESPECs as given, readable, and bounded however many there are.

#include "driver/run/shown_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using driver::job_title;

std::string box(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) text += "\u2500";
  return text;
}

TEST(JobTitle, NamesTheFilespecsUntilTheRoomIsFull) {
  const std::string fifty(50, 'f');  // four of them and three blanks: 203 characters
  const std::string long_one(250, 'L');
  struct Case {
    std::vector<std::string> filespecs;
    std::string title;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{"*.C"}, "*.C"},
           {{"a.c", "b.c"}, "a.c b.c"},
           {{"caf\xE9.c", "na\xC3\xAFve.c"}, "caf\u0398.c na\u00EFve.c"},
           {{std::string(200, 'x')}, std::string(200, 'x')},  // the room exactly
           {{long_one}, std::string(200, 'L') + "..."},
           {{long_one, "b.c", "c.c"}, std::string(200, 'L') + "... and 2 more"},
           {{fifty, fifty, fifty, fifty}, fifty + ' ' + fifty + ' ' + fifty + " ... and 1 more"},
           {{"a.c", long_one}, "a.c ... and 1 more"},
           {{std::string(199, 'x'), "b"}, std::string(199, 'x') + " ... and 1 more"},
           // Characters count, not bytes: 200 box-drawing lines fit in 600 bytes.
           {{box(200)}, box(200)},
           {{box(201)}, box(200) + "..."},
       }) {
    EXPECT_EQ(job_title(c.filespecs), c.title) << testing::PrintToString(c.filespecs);
  }
}

// Ten thousand long names, 300 KiB of them, make a title of about the room, however many.
TEST(JobTitle, ManyLongNamesMakeAShortTitle) {
  std::vector<std::string> filespecs;
  for (int n = 0; n < 10000; ++n)
    filespecs.push_back("a_long_file_name_number_" + std::to_string(100000 + n) + ".c");
  const std::string title = job_title(filespecs);
  EXPECT_EQ(title,
            "a_long_file_name_number_100000.c a_long_file_name_number_100001.c "
            "a_long_file_name_number_100002.c a_long_file_name_number_100003.c "
            "a_long_file_name_number_100004.c a_long_file_name_number_100005.c ... and 9,994 more");

  filespecs.resize(1234567, "x.c");
  EXPECT_TRUE(job_title(filespecs).ends_with(" ... and 1,234,561 more")) << job_title(filespecs);
}

}  // namespace
