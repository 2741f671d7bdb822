#include "dosservices/row_list.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace {

using dosservices::RowList;
using dosservices::SlotList;

TEST(SlotList, TakesRoomOnlyUpToTheLastSlotWritten) {
  SlotList<std::string> list(257);
  EXPECT_EQ(list.size(), 257u);
  EXPECT_EQ(std::distance(list.begin(), list.end()), 1);  // slot 0 alone

  list[3] = "three";
  EXPECT_EQ(list.size(), 257u);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()),
            (std::vector<std::string>{"", "", "", "three"}));

  // A slot never written reads as empty, and reading it takes no room.
  const SlotList<std::string>& read = list;
  EXPECT_EQ(read[200], "");
  EXPECT_EQ(std::distance(list.begin(), list.end()), 4);

  list[256] = "last";
  EXPECT_EQ(read[256], "last");
  EXPECT_EQ(read[3], "three");
  EXPECT_EQ(std::distance(list.begin(), list.end()), 257);
}

TEST(SlotList, UnwrittenNumbersReadAsZero) {
  SlotList<double> sizes(10);
  const SlotList<double>& read = sizes;
  sizes[2] = 7.5;
  EXPECT_EQ(read[1], 0.0);
  EXPECT_EQ(read[2], 7.5);
  EXPECT_EQ(read[9], 0.0);
}

// Rows go where the caller's list keeps them: into a fixed list in place, into a growing one as
// they come; each has the slots its list has.
TEST(RowList, WritesIntoTheCallersList) {
  std::array<std::string, 3> array;
  std::vector<std::string> vector(5);
  SlotList<std::string> growing(257);
  RowList<std::string> rows[] = {array, vector, growing};
  const std::size_t slots[] = {3, 5, 257};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(rows[i].size(), slots[i]) << i;
    rows[i][2] = "row " + std::to_string(i);
  }
  EXPECT_EQ(array[2], "row 0");
  EXPECT_EQ(vector[2], "row 1");
  EXPECT_EQ(growing[2], "row 2");
  EXPECT_EQ(std::distance(growing.begin(), growing.end()), 3);
}

}  // namespace
