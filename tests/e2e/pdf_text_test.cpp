// The text of a listing's PDF as each reader gives it back: poppler's pdftotext (raw and
// layout), mupdf, pypdf and Ghostscript all return every row as it was printed, the line number,
// the two blanks and the line with its tabs expanded, every blank in place; qpdf finds nothing
// wrong with the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/runs/pdf_reading.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;
using support::run_tool;
using support::TempDir;

std::string blanks(std::size_t count) { return std::string(count, ' '); }

struct Reader {
  const char* name;
  std::string program;
  std::vector<std::string> arguments;  // the PDF is listing.pdf
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> all = {
      {"pdftotext -raw", "/usr/bin/pdftotext", {"-raw", "listing.pdf", "-"}},
      {"pdftotext -layout", "/usr/bin/pdftotext", {"-layout", "listing.pdf", "-"}},
      {"mutool", "/usr/bin/mutool", {"draw", "-q", "-F", "txt", "-o", "-", "listing.pdf"}},
      {"pypdf",
       "/usr/bin/python3",
       {"-c",
        "import sys, pypdf\n"
        "for page in pypdf.PdfReader(sys.argv[1]).pages: print(page.extract_text())",
        "listing.pdf"}},
      {"ghostscript",
       "/usr/bin/gs",
       {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-",
        "listing.pdf"}},
  };
  return all;
}

// The rows of a reader's text: blank lines dropped, trailing blanks cut, and the indentation
// that every row shares (the page's margin, as some readers show it) taken away.
std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  // A form feed between two pages ends a line too.
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\f', '\n');
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const std::size_t end = line.find_last_not_of(" \f\r");
    if (end != std::string::npos) rows.push_back(line.substr(0, end + 1));
  }
  std::size_t margin = std::string::npos;
  for (const std::string& row : rows) margin = std::min(margin, row.find_first_not_of(' '));
  for (std::string& row : rows) row.erase(0, margin);
  return rows;
}

// The header of a page from 1 to 9 of a file of a 7-character name: the date, 74 blanks, the
// name centred over 175 columns, 72 blanks and the page number.
std::string header(const std::string& date, const std::string& name, int page = 1) {
  return date + blanks(74) + name + blanks(72) + "Page: " + std::to_string(page);
}

struct Case {
  const char* what;
  std::string source;
  std::vector<std::string> rows;  // after the header
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"tabs expand to every eighth column of the line",
       "\tif (a)\t{\n"
       "a\tb\tc\n"
       "\t\tx;\n",
       {"00001          if (a)  {", "00002  a       b       c", "00003                  x;"}},
      {"runs of blanks stay, trailing blanks and empty lines aside",
       "int  x   =  1;   \n"
       "\n"
       "    indented    by four\n"
       "        \n",
       {"00001  int  x   =  1;", "00002", "00003      indented    by four", "00004"}},
      {"a line past 150 characters goes on in a continuation row",
       std::string(145, 'x') + "  y  " + "zzzz  zzzz\n" + "next\n",
       {"00001  " + std::string(145, 'x') + "  y", blanks(7) + "zzzz  zzzz", "00002  next"}},
      {"box drawing and accented letters from UTF-8",
       "\u250C\u2500\u2500\u2510 caf\u00E9 na\u00EFve \u00D1and\u00FA\n"
       "\u2502\u25A0 \u2502 \u00FCber  \u00B1\u00B0 \u03C0\u2248 \u00DF\n"
       "\u2514\u2500\u2500\u2518\n",
       {"00001  \u250C\u2500\u2500\u2510 caf\u00E9 na\u00EFve \u00D1and\u00FA",
        "00002  \u2502\u25A0 \u2502 \u00FCber  \u00B1\u00B0 \u03C0\u2248 \u00DF",
        "00003  \u2514\u2500\u2500\u2518"}},
      {"the tilde, the backslash and the other ASCII signs",
       "s =~ /\\\\d+/;  C:\\DOS\\PRNBAR~1.EXE\n"
       "{ [ ( \"q\" 'a' `c` ) ] } | ^ $ # @ % & * _ + - = < > ? ! ;\n",
       {"00001  s =~ /\\\\d+/;  C:\\DOS\\PRNBAR~1.EXE",
        "00002  { [ ( \"q\" 'a' `c` ) ] } | ^ $ # @ % & * _ + - = < > ? ! ;"}},
      {"code page 437 bytes as the source holds them",
       std::string("\xDA\xC4\xBF  \xFE ~x \x82t\x82  \xB0\xB1\xB2\n", 19),
       {"00001  \u250C\u2500\u2510  \u25A0 ~x \u00E9t\u00E9  \u2591\u2592\u2593"}},
  };
  return all;
}

// Reads listing.pdf of `dir` with every reader: each gives back the rows `want` makes of the
// run's date (the one before it or, past midnight, the one after), and qpdf finds nothing wrong.
void expect_every_reader_gives(
    const TempDir& dir, const ProgramResult& printed,
    const std::function<std::vector<std::string>(const std::string&)>& want) {
  for (const Reader& reader : readers()) {
    const ProgramResult read = run_tool(dir, reader.program, reader.arguments);
    ASSERT_EQ(read.status, 0) << reader.name << ": " << read.errors;
    // No syntax error, no font it could not load (a word about the reader's own build aside).
    std::string said = read.errors;
    std::transform(said.begin(), said.end(), said.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(said.find("error"), std::string::npos) << reader.name << ": " << read.errors;
    const std::vector<std::string> rows = rows_of(read.console);
    const bool matched = rows == want(printed.date_before) || rows == want(printed.date_after);
    EXPECT_TRUE(matched) << reader.name << " gave\n"
                         << testing::PrintToString(rows) << "\ninstead of\n"
                         << testing::PrintToString(want(printed.date_after));
  }

  const ProgramResult check = run_tool(dir, "/usr/bin/qpdf", {"--check", "listing.pdf"});
  EXPECT_EQ(check.status, 0) << check.console << check.errors;
  EXPECT_NE(check.console.find("No syntax or stream encoding errors found"), std::string::npos)
      << check.console;
}

ProgramResult print_to_pdf(const TempDir& dir, const std::string& source) {
  dir.file("TABLE.C", source);
  ProgramRun run(dir.path(), {"TABLE.C"});
  run.environment["PRNBAR_LPT1"] = "pdf:listing.pdf";
  return support::run_prnbar(run);
}

TEST(PdfText, EveryReaderGivesBackEachRowAsPrinted) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const ProgramResult printed = print_to_pdf(dir, c.source);
    ASSERT_EQ(printed.status, 0) << printed.errors;
    expect_every_reader_gives(dir, printed, [&c](const std::string& date) {
      std::vector<std::string> want = {header(date, "TABLE.C")};
      want.insert(want.end(), c.rows.begin(), c.rows.end());
      return want;
    });
  }
}

// The pages after the first share the date and the name of their header with the page before;
// every page's header still reads as printed, its own page number included.
TEST(PdfText, EveryReaderGivesBackTheHeaderOfEveryPage) {
  std::string source;
  for (int line = 1; line <= 100; ++line) source += "    x" + std::to_string(line) + "  y\n";
  TempDir dir;
  const ProgramResult printed = print_to_pdf(dir, source);
  ASSERT_EQ(printed.status, 0) << printed.errors;
  expect_every_reader_gives(dir, printed, [](const std::string& date) {
    std::vector<std::string> want;
    for (int line = 1; line <= 100; ++line) {
      if (line % 40 == 1) want.push_back(header(date, "TABLE.C", line / 40 + 1));
      char number[8];
      std::snprintf(number, sizeof number, "%05d", line);
      want.push_back(number + blanks(6) + "x" + std::to_string(line) + "  y");
    }
    return want;
  });
}

}  // namespace
