#include "listing/file_listing.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "io/numbered_error.h"
#include "listed_file.h"
#include "support/pcl_stream.h"

namespace {

using support::CRLF;
using support::FF;
using test_support::header_of_page;
using test_support::listed_stream;
using test_support::ListedFile;
using Trap = listing::Trap;

// A numbered row: the five-digit field, two blanks, the text, CR LF.
std::string row(int number, const std::string& text) {
  char field[8];
  std::snprintf(field, sizeof field, "%05d", number);
  return field + std::string("  ") + text + CRLF;
}

// A continuation row: seven blanks, the text, CR LF.
std::string more(const std::string& text) { return "       " + text + CRLF; }

// `count` lines of `text`, and the rows they print from line `first` on.
std::string lines(int count, const std::string& text) {
  std::string content;
  for (int i = 0; i < count; ++i) content += text + "\n";
  return content;
}
std::string rows(int first, int count, const std::string& text) {
  std::string out;
  for (int n = first; n < first + count; ++n) out += row(n, text);
  return out;
}

TEST(FileListing, OneWritePerLineWithItsContinuationRow) {
  ListedFile file("short\r\n" + std::string(150, 'a') + "tail\n\n");
  file.list();
  const std::vector<std::string> expected = {
      "00001  short" + CRLF,
      "00002  " + std::string(150, 'a') + CRLF + "       tail" + CRLF,
      "00003  " + CRLF,
  };
  EXPECT_EQ(file.rows(), expected);
  EXPECT_EQ(file.recorder.writes()[5].substr(10), std::string(75, ' ') + "F.TXT" + std::string(73, ' ') + "Page: 1" + CRLF);
  EXPECT_EQ(file.trap, Trap::printer_error);
}

TEST(FileListing, PageBreakIsAFormFeedOfItsOwnAndANewHeader) {
  ListedFile file(lines(41, "l"));
  file.list();
  const auto written = file.rows();
  ASSERT_EQ(written.size(), 40u + 1 + 8 + 1);
  EXPECT_EQ(written[39], "00040  l" + CRLF);
  EXPECT_EQ(written[40], FF);
  EXPECT_EQ(written[41], support::ESC + "&l6D");
  EXPECT_EQ(written[46].substr(written[46].size() - 9), "Page: 2" + CRLF);
  EXPECT_EQ(written[49], "00041  l" + CRLF);
}

TEST(FileListing, FormFeedsEndThePageAndTheLineGoesOnBelowTheNextHeader) {
  const std::string page2 = FF + header_of_page(2);
  const std::string page3 = FF + header_of_page(3);
  const std::string a160(160, 'a');
  const struct {
    const char* what;
    std::string content;
    std::string expected;
  } cases[] = {
      {"alone on a line", "a\n\f\nb\n", row(1, "a") + row(2, "") + page2 + row(3, "b")},
      {"mid-line", "ab\fcd\n", row(1, "ab") + page2 + more("cd")},
      {"at the end of the line", "a\f\nb\n", row(1, "a") + page2 + row(2, "b")},
      {"at the start of the line", "\fa\n", row(1, "") + page2 + more("a")},
      {"two in a row", "a\f\fb\n", row(1, "a") + page2 + more("b")},
      {"after a piece", "a\fb\fc\n", row(1, "a") + page2 + more("b") + page3 + more("c")},
      {"after a long first piece", a160 + "\fz\n",
       row(1, a160.substr(0, 150)) + more(a160.substr(150)) + page2 + more("z")},
      {"a long piece after it", "a\f" + a160 + "\n",
       row(1, "a") + page2 + more(a160.substr(0, 150)) + more(a160.substr(150))},
      {"in row 40, with more", lines(39, "s") + "x\fy\nz\n",
       rows(1, 39, "s") + row(40, "x") + page2 + more("y") + row(41, "z")},
      // The page breaks at the form feed, so row 40 makes no second page of a header alone.
      {"ending row 40", lines(39, "s") + "x\f\nz\n",
       rows(1, 39, "s") + row(40, "x") + page2 + row(41, "z")},
      {"on an empty page after 40 rows", lines(40, "s") + "\f\n",
       rows(1, 40, "s") + page2 + row(41, "") + page3},
  };
  for (const auto& c : cases) EXPECT_EQ(listed_stream(c.content), c.expected) << c.what;
}

TEST(FileListing, RowsOfALineOnOnePageGoOutInOneWrite) {
  ListedFile file("ab\fcd\fef\n");
  file.list();
  const auto written = file.rows();
  ASSERT_EQ(written.size(), 1u + 1 + 8 + 1 + 1 + 8 + 1);
  EXPECT_EQ(written[0], row(1, "ab"));
  EXPECT_EQ(written[1], FF);
  EXPECT_EQ(written[10], more("cd"));
  EXPECT_EQ(written[11], FF);
  EXPECT_EQ(written[20], more("ef"));
}

TEST(FileListing, LongLinesTakeAsManyContinuationRowsAsTheyNeed) {
  const std::string c300(300, 'c');
  std::string d451(450, 'd');
  d451 += 'D';
  const std::string d451_rows =
      more(d451.substr(150, 150)) + more(d451.substr(300, 150)) + more("D");
  const struct {
    const char* what;
    std::string content;
    std::string expected;
  } cases[] = {
      {"300 characters: two rows", c300 + "\n", row(1, c300.substr(0, 150)) + more(c300.substr(150))},
      {"451 characters: four rows", d451 + "\n", row(1, d451.substr(0, 150)) + d451_rows},
      // From row 40 the line fills row 41; the row that would be 42 starts the next page.
      {"451 characters from row 40", lines(39, "s") + d451 + "\nz\n",
       rows(1, 39, "s") + row(40, d451.substr(0, 150)) + more(d451.substr(150, 150)) + FF +
           header_of_page(2) + more(d451.substr(300, 150)) + more("D") + row(41, "z")},
  };
  for (const auto& c : cases) EXPECT_EQ(listed_stream(c.content), c.expected) << c.what;
}

TEST(FileListing, LongestReadableLineRunsOverPagesOfFortyOneRows) {
  std::string line;
  for (int k = 0; k < 32766; ++k) line += static_cast<char>('a' + k % 26);
  ListedFile file("first\n" + line + "\nlast\n");
  file.list();
  // 32,766 characters make 219 rows: 40 on page 1 after "first", then 41, 41, 41, 41 and 15.
  std::vector<std::string> expected = {row(1, "first")};
  std::string page = row(2, line.substr(0, 150));
  int rows_on_page = 2;
  int page_number = 1;
  for (std::size_t at = 150; at < line.size(); at += 150) {
    if (rows_on_page == 41) {
      expected.push_back(page);
      expected.push_back(FF);
      for (std::string& write : support::header_writes(file.date_before, 75, "F.TXT", 73,
                                                       std::to_string(++page_number)))
        expected.push_back(write);
      page.clear();
      rows_on_page = 0;
    }
    page += more(line.substr(at, 150));
    ++rows_on_page;
  }
  expected.push_back(page);
  expected.push_back(row(3, "last"));
  EXPECT_EQ(page_number, 6);
  EXPECT_EQ(rows_on_page, 15);
  EXPECT_EQ(file.rows(), expected);
}

TEST(FileListing, ReadFailureInTheEndOfFileTestIsAReadError) {
  ListedFile file("one\n");
  file.recorder.fail_reads_after(0, platform::FileFailure::other);  // the first block cannot be read
  EXPECT_THROW(file.list(), io::NumberedError);
  EXPECT_EQ(file.trap, Trap::read_error);
  EXPECT_EQ(file.recorder.writes().size(), 8u);  // the page header went out
}

TEST(FileListing, PrinterFailureOnARowLeavesThePrinterTrapActive) {
  ListedFile file("one\ntwo\n");
  file.recorder.fail_writes_after(9, platform::FileFailure::write_fault);  // the header and row 1 pass
  EXPECT_THROW(file.list(), io::NumberedError);
  EXPECT_EQ(file.trap, Trap::printer_error);
  EXPECT_EQ(file.recorder.writes().back(), "00002  two" + CRLF);
}

TEST(FileListing, PrinterFailureOnAFormFeedInALineLeavesThePrinterTrapActive) {
  ListedFile file("one\fmore\n");
  file.recorder.fail_writes_after(9, platform::FileFailure::write_fault);  // the header and row 1 pass
  EXPECT_THROW(file.list(), io::NumberedError);
  EXPECT_EQ(file.trap, Trap::printer_error);
  EXPECT_EQ(file.recorder.writes().back(), FF);
}

TEST(FileListing, TooLongALineIsAReadError) {
  ListedFile file("ok\n" + std::string(32767, 'x') + "\n");
  try {
    file.list();
    FAIL() << "no error";
  } catch (const io::NumberedError& error) {
    EXPECT_EQ(error.number(), 5);
  }
  EXPECT_EQ(file.trap, Trap::read_error);
  EXPECT_EQ(file.rows(), std::vector<std::string>{"00001  ok" + CRLF});
}

}  // namespace
