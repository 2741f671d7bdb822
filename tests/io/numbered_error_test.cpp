/*
 * Pins the text that belongs to each error number and what a raised error carries. Two table tests
 * ask io::error_message directly, and the last goes through io::raise_error and reads number and
 * text back from the caught exception.
 */
#include "io/numbered_error.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorMessages, EveryNumberHasItsText) {
  const std::pair<int, const char*> table[] = {
      {5, "Illegal function call"},   {14, "Out of string space"}, {24, "Device timeout"},
      {25, "Device fault"},           {27, "Out of paper"},        {52, "Bad file name or number"},
      {53, "File not found"},         {54, "Bad file mode"},       {55, "File already open"},
      {57, "Device I/O error"},       {61, "Disk full"},           {62, "Input past end of file"},
      {64, "Bad file name"},          {67, "Too many files"},      {68, "Device unavailable"},
      {70, "Permission denied"},      {71, "Disk not ready"},      {72, "Disk-media error"},
      {75, "Path/File access error"}, {76, "Path not found"},
  };
  for (const auto& [number, text] : table) EXPECT_EQ(io::error_message(number), text) << number;
}

TEST(ErrorMessages, NumbersWithoutTextAreUnprintable) {
  // 6 stands here although the real conversions raise it: an error number need not have a text of
  // its own.
  for (int number : {0, 1, 6, 26, 56, 77, 255})
    EXPECT_EQ(io::error_message(number), "Unprintable error") << number;
}

TEST(NumberedError, CarriesItsNumberAndText) {
  try {
    io::raise_error(61);
    // Without this line a raise_error that returned would skip both checks and the test would
    // pass.
    FAIL() << "raise_error returned";
  } catch (const io::NumberedError& e) {
    EXPECT_EQ(e.number(), 61);
    EXPECT_STREQ(e.what(), "Disk full");
  }
}

}  // namespace
