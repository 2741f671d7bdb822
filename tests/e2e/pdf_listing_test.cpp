// The PDF that a job through the pdf: port becomes, read back with the tools a reader uses:
// its text is the source's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/pdf_reading.h"
#include "support/program_run.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;
using support::TempDir;
using support::run_tool;
using support::squeezed_lines;

// Prints `arguments` with prnbar into listing.pdf in `dir`, on the paper PAPERSIZE names.
ProgramResult print_pdf(const TempDir& dir, std::vector<std::string> arguments,
                        const std::string& target = "pdf:listing.pdf",
                        const std::string& papersize = "letter") {
  ProgramRun run(dir.path(), std::move(arguments));
  run.environment["PRNBAR_LPT1"] = target;
  run.environment["PAPERSIZE"] = papersize;
  return support::run_prnbar(run);
}

std::vector<std::string> pdf_lines(const TempDir& dir) {
  const ProgramResult text = run_tool(dir, "/usr/bin/pdftotext", {"-layout", "listing.pdf", "-"});
  EXPECT_EQ(text.status, 0) << text.errors;
  return squeezed_lines(text.console);
}

// What a reader copies out of the PDF is what the source holds: the tilde of a short name and of
// `=~`, the ASCII punctuation, box drawing, the black square and accented letters, whether the
// source was UTF-8 or code page 437.
TEST(PdfListing, TheTextIsTheSourcesText) {
  TempDir dir;
  dir.write("LongFileName.cpp",
            "s =~ /^a\\\\b$/; // \"q\" 'a' `cmd` 22.3.0~rc4\n"
            "\u250C\u2500\u2510 \u2502\u25A0\u2502 \u2514\u2500\u2518\n"
            "caf\u00E9 na\u00EFve \u00D1and\u00FA \u00FC\u00DF\n");
  dir.write("CP437.TXT", std::string("\xDA\xC4\xBF \xFE ~x \x82t\x82", 12) + "\n");
  const ProgramResult printed = print_pdf(dir, {"*.*"});
  ASSERT_EQ(printed.status, 0) << printed.errors;

  const std::vector<std::string> lines = pdf_lines(dir);
  for (const std::string& want : std::vector<std::string>{
           "LONGFI~1.CPP Page: 1",
           "00001 s =~ /^a\\\\b$/; // \"q\" 'a' `cmd` 22.3.0~rc4",
           "00002 \u250C\u2500\u2510 \u2502\u25A0\u2502 \u2514\u2500\u2518",
           "00003 caf\u00E9 na\u00EFve \u00D1and\u00FA \u00FC\u00DF",
           "CP437.TXT Page: 1",
           "00001 \u250C\u2500\u2510 \u25A0 ~x \u00E9t\u00E9"}) {
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line == want || (line.size() > want.size() && line.ends_with(" " + want));
    });
    EXPECT_TRUE(found) << want << " not in:\n" << testing::PrintToString(lines);
  }
}

}  // namespace
