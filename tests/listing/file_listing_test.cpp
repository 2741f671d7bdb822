#include "listing/file_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "io/numbered_error.h"
#include "listed_file.h"
#include "support/pcl_stream.h"

namespace {

using support::CRLF;
using support::FF;
using support::header_of_page;
using support::listed_stream;
using support::ListedFile;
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

TEST(FileListing, EachLineIsItsRowAndContinuationRowsUnderThePageHeader) {
  ListedFile file("short\r\n" + std::string(150, 'a') + "tail\n\n");
  file.list();
  EXPECT_EQ(file.printed(), header_of_page(1) + "00001  short" + CRLF + "00002  " +
                                std::string(150, 'a') + CRLF + "       tail" + CRLF + "00003  " +
                                CRLF);
  EXPECT_EQ(file.trap, Trap::printer_error);
}

TEST(FileListing, PageBreakIsAFormFeedOfItsOwnAndANewHeader) {
  EXPECT_EQ(listed_stream(lines(41, "l")),
            rows(1, 40, "l") + FF + header_of_page(2) + row(41, "l"));
  EXPECT_EQ(header_of_page(2).substr(0, 5), support::ESC + "&l6D");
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
      // Line 41 starts page 2; its form feed ends it, and no row comes for a page 3.
      {"on an empty page after 40 rows", lines(40, "s") + "\f\n",
       rows(1, 40, "s") + page2 + row(41, "")},
  };
  for (const auto& c : cases) EXPECT_EQ(listed_stream(c.content), c.expected) << c.what;
}

TEST(FileListing, TheRowsOfALineGoOutPageByPage) {
  EXPECT_EQ(listed_stream("ab\fcd\fef\n"), row(1, "ab") + FF + header_of_page(2) + more("cd") + FF +
                                               header_of_page(3) + more("ef"));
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
      {"300 characters: two rows", c300 + "\n",
       row(1, c300.substr(0, 150)) + more(c300.substr(150))},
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
  std::string expected = row(1, "first") + row(2, line.substr(0, 150));
  int rows_on_page = 2;
  int page_number = 1;
  for (std::size_t at = 150; at < line.size(); at += 150) {
    if (rows_on_page == 41) {
      expected += FF + header_of_page(++page_number);
      rows_on_page = 0;
    }
    expected += more(line.substr(at, 150));
    ++rows_on_page;
  }
  expected += row(3, "last");
  EXPECT_EQ(page_number, 6);
  EXPECT_EQ(rows_on_page, 15);
  EXPECT_EQ(file.stream(), expected);
}

// A page starts when a row is to go on it: no page carries its header alone.
TEST(FileListing, PagesStartWithTheirFirstRow) {
  const std::string page2 = FF + header_of_page(2);
  const std::string page3 = FF + header_of_page(3);
  const struct {
    const char* what;
    std::string content;
    std::string expected;
  } cases[] = {
      {"0 lines", "", ""},
      {"39 lines", lines(39, "l"), rows(1, 39, "l")},
      {"40 lines", lines(40, "l"), rows(1, 40, "l")},
      {"41 lines", lines(41, "l"), rows(1, 40, "l") + page2 + row(41, "l")},
      {"80 lines", lines(80, "l"), rows(1, 40, "l") + page2 + rows(41, 40, "l")},
      {"120 lines", lines(120, "l"),
       rows(1, 40, "l") + page2 + rows(41, 40, "l") + page3 + rows(81, 40, "l")},
      {"a form feed at row 40", lines(39, "l") + "x\f\n", rows(1, 39, "l") + row(40, "x")},
      {"a form feed at row 40, then a line", lines(39, "l") + "x\f\ny\n",
       rows(1, 39, "l") + row(40, "x") + page2 + row(41, "y")},
      {"a form feed ending the last line", "a\f\n", row(1, "a")},
  };
  for (const auto& c : cases) EXPECT_EQ(listed_stream(c.content), c.expected) << c.what;
}

// 1Ah and NUL are bytes of the line: each prints in its own cell, sent as transparent data.
TEST(FileListing, CtrlZAndNulKeepTheirCells) {
  const std::string sub = support::transparent('\x1a');
  const std::string nul = support::transparent('\0');
  const struct {
    const char* what;
    std::string content;
    std::string expected;
  } cases[] = {
      {"1Ah inside a line", "line two \x1a hidden rest\nthree\n",
       row(1, "line two " + sub + " hidden rest") + row(2, "three")},
      {"1Ah starting a line",
       "a\n\x1a"
       "b\n",
       row(1, "a") + row(2, sub + "b")},
      {"1Ah padding after the last line", "a\r\n\x1a\x1a\x1a\x1a", row(1, "a")},
      {"1Ah padding after a line without its end", "a\x1a\x1a", row(1, "a")},
      {"NUL between letters", std::string("A\0B\0C\n", 6), row(1, "A" + nul + "B" + nul + "C")},
      {"a line of NULs", std::string("\0\0\n", 3), row(1, nul + nul)},
      // The columns after a NUL stay: the split still falls after the 150th cell.
      {"NUL in a long line", std::string(149, 'a') + '\0' + "bc\n",
       row(1, std::string(149, 'a') + nul) + more("bc")},
  };
  for (const auto& c : cases) EXPECT_EQ(listed_stream(c.content), c.expected) << c.what;
}

// `count` characters of the letters a to w in turn: no row of 150 repeats the one before.
std::string letters(std::size_t count) {
  std::string text(count, ' ');
  for (std::size_t k = 0; k < count; ++k) text[k] = static_cast<char>('a' + k % 23);
  return text;
}

// The stream after the first page header of lines that print as `printed`, one cell a byte,
// written out by the paging rules: a line goes on the next page when its page holds 40 rows, a
// continuation row when it holds 41. `pages` is the number of pages.
std::string paged(const std::vector<std::string>& printed, int& pages) {
  std::string out;
  int rows_on_page = 0;
  pages = 1;
  const auto place_row = [&](int most) {
    if (rows_on_page >= most) {
      out += FF + header_of_page(++pages);
      rows_on_page = 0;
    }
    ++rows_on_page;
  };
  for (std::size_t n = 0; n < printed.size(); ++n) {
    place_row(40);
    out += row(static_cast<int>(n + 1), printed[n].substr(0, 150));
    for (std::size_t at = 150; at < printed[n].size(); at += 150) {
      place_row(41);
      out += more(printed[n].substr(at, 150));
    }
  }
  return out;
}

// Where two long streams first differ, instead of both in full.
testing::AssertionResult same_stream(const std::string& got, const std::string& expected) {
  if (got == expected) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return testing::AssertionFailure()
         << "sizes " << got.size() << " and " << expected.size() << ", first difference at byte "
         << at << ": " << testing::PrintToString(got.substr(at, 40)) << " for "
         << testing::PrintToString(expected.substr(at, 40));
}

// A line longer than one read is printed whole, over continuation rows and pages, and the next
// line is numbered after it.
TEST(FileListing, LinesOfAnyLengthPrintWhole) {
  const std::string box = "\xE2\x94\x80";  // U+2500, PC-8 C4h
  std::string boxes;
  for (int k = 0; k < 15000; ++k) boxes += box;
  std::string accents, faces;
  for (int k = 0; k < 16400; ++k) accents += "\xC3\xA9";       // U+00E9, PC-8 82h
  for (int k = 0; k < 8200; ++k) faces += "\xF0\x9F\x98\x80";  // U+1F600, none
  const std::string x32766(32766, 'x');
  const struct {
    const char* what;
    std::string line;     // the long line, between "first" and "last"
    std::string printed;  // its cells
    int pages;
  } cases[] = {
      {"32,767 characters", letters(32767), letters(32767), 6},
      {"40,000 characters", letters(40000), letters(40000), 7},
      // Pieces of a UTF-8 line meet between characters, wherever the reads cut it.
      {"a UTF-8 line of 45,001 bytes", "a" + boxes, "a" + std::string(15000, '\xC4'), 3},
      {"two-byte characters cut after their first byte", "a" + accents,
       "a" + std::string(16400, '\x82'), 3},
      {"four-byte characters cut before their last byte", "abc" + faces,
       "abc" + std::string(8200, '?'), 2},
      // A tab counts its columns from the line's first character, across the pieces.
      {"a tab after 32,766 characters", x32766 + "\tY", x32766 + "  Y", 6},
  };
  for (const auto& c : cases) {
    int pages = 0;
    const std::string expected = paged({"first", c.printed, "last"}, pages);
    EXPECT_EQ(pages, c.pages) << c.what;
    EXPECT_TRUE(same_stream(listed_stream("first\n" + c.line + "\nlast\n"), expected)) << c.what;
  }
}

// UTF-8 lines after the first, which gives their conversion its room, are converted straight into
// their rows where the windows take them whole and they fit one; any other line goes the long
// way. Either way each prints as its cells, after a first line of 700 bytes.
TEST(FileListing, Utf8LinesPrintAsTheirCellsWhereverTheyAreConverted) {
  const auto times = [](const std::string& text, std::size_t n) {
    std::string all;
    for (std::size_t k = 0; k < n; ++k) all += text;
    return all;
  };
  const std::string box = "\xE2\x95\x90";            // U+2550, PC-8 CDh
  const std::string first = times("\xC3\xA9", 350);  // U+00E9, PC-8 82h
  const std::string first_cells(350, '\x82');
  const std::string boxes = times(box, 20), cells(20, '\xCD');
  const struct {
    const char* what;
    std::string line;
    std::string cells;
  } cases[] = {
      {"box drawing", times(box, 40) + "x", std::string(40, '\xCD') + "x"},
      {"printable text before it", "abc" + times(box, 30), "abc" + std::string(30, '\xCD')},
      {"150 characters fill one row", times(box, 150), std::string(150, '\xCD')},
      {"151 characters go on", times(box, 151), std::string(151, '\xCD')},
      {"a line too long to be converted in its row", times(box, 200), std::string(200, '\xCD')},
      {"a tab after what the windows take", boxes + "\ty", cells + "    y"},
      {"a character that prints as three", boxes + "\xE2\x80\xA6", cells + "..."},
      {"a byte that is not UTF-8 after it", boxes + "\xFF", boxes + "\xFF"},
      {"a character the windows leave, then more", boxes + "\xF0\x9F\x98\x80" + boxes,
       cells + "?" + cells},
  };
  for (const auto& c : cases) {
    int pages = 0;
    EXPECT_TRUE(same_stream(listed_stream(first + "\n" + c.line + "\n" + c.line + "\n"),
                            paged({first_cells, c.cells, c.cells}, pages)))
        << c.what;
  }
  int pages = 0;
  const std::string first_rows = paged({first_cells}, pages);
  EXPECT_EQ(listed_stream(first + "\n" + boxes + "\xC2\xB6\n"),  // the pilcrow, PC-8 14h
            first_rows + row(2, cells + support::transparent('\x14')));
  EXPECT_EQ(listed_stream(first + "\n" + boxes + "\f" + boxes + "\n"),
            first_rows + row(2, cells) + FF + header_of_page(2) + more(cells));
}

// A row converted in its place in the printer's block may run over the block's end, which hands
// the block to the host and keeps the rest for the next: rows of 49 to 57 bytes, over 2,000
// lines, meet the ends of two blocks at many places in a row.
TEST(FileListing, Utf8RowsConvertedInPlaceRunOverTheBlocksEnd) {
  for (std::size_t characters = 40; characters < 49; ++characters) {
    std::string line;
    for (std::size_t k = 0; k < characters; ++k) line += k % 2 == 0 ? "\xE2\x94\x80" : "b";
    std::string cells;
    for (std::size_t k = 0; k < characters; ++k) cells += k % 2 == 0 ? '\xC4' : 'b';
    std::string content;
    for (int n = 0; n < 2000; ++n) content += line + "\n";
    int pages = 0;
    EXPECT_TRUE(
        same_stream(listed_stream(content), paged(std::vector<std::string>(2000, cells), pages)))
        << characters << " characters a line";
  }
}

TEST(FileListing, AFormFeedAfter32766CharactersEndsThePage) {
  int pages = 0;
  const std::string x32766(32766, 'x');
  const std::string rows_of_x = paged({x32766}, pages);
  const std::string expected =
      rows_of_x + FF + header_of_page(pages + 1) + more("Z") + row(2, "next");
  EXPECT_EQ(pages, 6);
  EXPECT_TRUE(same_stream(listed_stream(x32766 + "\fZ\nnext\n"), expected));
}

// 10,000,000 characters make 66,667 rows: 40 on page 1 after "first", 1,625 pages of 41, and 2
// on page 1,627, where "last" follows as line 3.
TEST(FileListing, ATenMegabyteLinePrintsWhole) {
  const std::string line = letters(10'000'000);
  ListedFile file("first\n" + line + "\nlast\n");
  file.list();
  const std::string stream = file.stream();
  int pages = 0;
  EXPECT_TRUE(same_stream(stream, paged({"first", line, "last"}, pages)));
  EXPECT_EQ(pages, 1627);
  EXPECT_EQ(std::count(stream.begin(), stream.end(), '\f'), 1626);
  EXPECT_EQ(std::count(stream.begin(), stream.end(), '\n'), 1 + 66667 + 1 + 3 * 1626);
  EXPECT_TRUE(stream.ends_with(CRLF + more(line.substr(66666 * 150)) + row(3, "last")));
}

TEST(FileListing, ReadFailureInTheEndOfFileTestIsAReadError) {
  ListedFile file("one\n");
  file.run.files.fail_reads_after(0,
                                  platform::FileFailure::other);  // the first block cannot be read
  EXPECT_THROW(file.list(), io::NumberedError);
  EXPECT_EQ(file.trap, Trap::read_error);
  io::close_channel(file.run.io, io::printer_channel);
  EXPECT_EQ(file.printed(), header_of_page(1));  // the page header went out
}

// `count` lines "line 00001", "line 00002", ..., and the stream they print from the first page
// header on, pages of 40 rows, dated `date` (the date's text has the same size on every day).
struct NumberedLines {
  NumberedLines(int count, const std::string& date) {
    const auto header = [&date](int page) {
      return support::header_stream(date, 75, "F.TXT", 73, std::to_string(page));
    };
    stream = header(1);
    for (int n = 1; n <= count; ++n) {
      char text[16];
      std::snprintf(text, sizeof text, "line %05d", n);
      content += text + std::string("\n");
      stream += row(n, text);
      ends.push_back(stream.size());
      if (n % 40 == 0) stream += FF + header(n / 40 + 1);
      after.push_back(stream.size());
    }
  }
  // The line whose row holds byte `offset` of the stream (counted from 1).
  int line_at(std::size_t offset) const {
    int line = 1;
    while (ends[static_cast<std::size_t>(line - 1)] <= offset) ++line;
    return line;
  }
  std::string content;
  std::string stream;
  std::vector<std::size_t> ends;   // where the row of each line ends in the stream
  std::vector<std::size_t> after;  // where the stream stands after each line, its page break too
};

constexpr std::size_t block = 65536;  // the printer channel hands the host 64 KiB at a time

// A failure of the printer is found when a block of the stream goes out: the row that fills it
// fails, the listing stops there under the printer-error trap, and the host has every byte
// before the failing one.
TEST(FileListing, PrinterFailureOnARowLeavesThePrinterTrapActive) {
  const NumberedLines source(4000, support::today_text());
  ListedFile file(source.content);
  file.run.files.fail_writes_from(1000, platform::FileFailure::write_fault);
  EXPECT_THROW(file.list(), io::NumberedError);
  EXPECT_EQ(file.trap, Trap::printer_error);
  EXPECT_TRUE(
      file.run.files.passed() == NumberedLines(4000, file.date_before).stream.substr(0, 1000) ||
      file.run.files.passed() == NumberedLines(4000, file.date_after).stream.substr(0, 1000));
  // The line after the one whose row filled the block has not been read.
  char next[24];  // "line " and the digits of any int
  std::snprintf(next, sizeof next, "line %05d", source.line_at(block - 1) + 1);
  EXPECT_EQ(io::read_line(file.run.io, io::source_channel), next);
}

TEST(FileListing, PrinterFailureOnAFormFeedInALineLeavesThePrinterTrapActive) {
  // Lines before a line "ooo...\fmore" whose form feed is the last byte of the first block.
  const NumberedLines lines(4000, support::today_text());
  int count = 1;
  std::size_t piece = 0;  // the "ooo..." before the form feed; its row adds 9 bytes more
  for (;; ++count) {
    const std::size_t before = lines.after[static_cast<std::size_t>(count - 1)];
    if (before + 9 + 1 <= block - 1 && block - 1 <= before + 9 + 150) {
      piece = block - 1 - before - 9;
      break;
    }
  }
  const std::size_t line_size = std::string("line 00001\n").size();
  ListedFile file(lines.content.substr(0, static_cast<std::size_t>(count) * line_size) +
                  std::string(piece, 'o') + "\fmore\n");
  file.run.files.fail_writes_from(block - 1, platform::FileFailure::write_fault);
  EXPECT_THROW(file.list(), io::NumberedError);
  EXPECT_EQ(file.trap, Trap::printer_error);
  const std::string last_row = row(count + 1, std::string(piece, 'o'));
  const std::size_t before = lines.after[static_cast<std::size_t>(count - 1)];
  EXPECT_TRUE(file.run.files.passed() ==
                  NumberedLines(count, file.date_before).stream.substr(0, before) + last_row ||
              file.run.files.passed() ==
                  NumberedLines(count, file.date_after).stream.substr(0, before) + last_row);
  EXPECT_EQ(file.run.files.passed().size(), block - 1);
  EXPECT_TRUE(io::end_of_file(file.run.io, io::source_channel));
}

}  // namespace
