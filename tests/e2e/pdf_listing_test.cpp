// The PDF that a job through the pdf: port becomes, read back with the tools a reader uses:
// its text is the source's text, its outline leads to each file, its title is the job as typed,
// and its paper the machine's unless the target names one.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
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
using support::squeezed_lines;
using support::TempDir;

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
  dir.file("LongFileName.cpp",
           "s =~ /^a\\\\b$/; // \"q\" 'a' `cmd` 22.3.0~rc4\n"
           "\u250C\u2500\u2510 \u2502\u25A0\u2502 \u2514\u2500\u2518\n"
           "caf\u00E9 na\u00EFve \u00D1and\u00FA \u00FC\u00DF\n");
  dir.file("CP437.TXT", std::string("\xDA\xC4\xBF \xFE ~x \x82t\x82", 12) + "\n");
  const ProgramResult printed = print_pdf(dir, {"*.*"});
  ASSERT_EQ(printed.status, 0) << printed.errors;

  const std::vector<std::string> lines = pdf_lines(dir);
  for (const std::string& want : std::vector<std::string>{
           "LONGFI~1.CPP Page: 1", "00001 s =~ /^a\\\\b$/; // \"q\" 'a' `cmd` 22.3.0~rc4",
           "00002 \u250C\u2500\u2510 \u2502\u25A0\u2502 \u2514\u2500\u2518",
           "00003 caf\u00E9 na\u00EFve \u00D1and\u00FA \u00FC\u00DF", "CP437.TXT Page: 1",
           "00001 \u250C\u2500\u2510 \u25A0 ~x \u00E9t\u00E9"}) {
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line == want || (line.size() > want.size() && line.ends_with(" " + want));
    });
    EXPECT_TRUE(found) << want << " not in:\n" << testing::PrintToString(lines);
  }
}

// The local time as ISO 8601 to the second, as pdfinfo -isodates shows a date.
std::string local_iso_time() { return support::local_time_text("%Y-%m-%dT%H:%M:%S"); }

// A job of three files has an outline of three entries, in print order, each titled with the
// name in the page headers and leading to that file's first page.
TEST(PdfListing, TheOutlineLeadsToEachFile) {
  TempDir dir;
  dir.file("A.C", "int a;\n");
  std::string long_file;
  for (int n = 0; n < 45; ++n) long_file += "line\n";
  dir.file("LongFileName.cpp", long_file);  // two pages
  dir.file("Z.TXT", "");
  ASSERT_EQ(print_pdf(dir, {"*.*"}).status, 0);
  const ProgramResult outline =
      run_tool(dir, "/usr/bin/mutool", {"show", "listing.pdf", "outline"});
  ASSERT_EQ(outline.status, 0) << outline.errors;
  EXPECT_EQ(outline.console,
            "|\t\"A.C\"\t#page=1&zoom=100,0,0\n"
            "|\t\"LONGFI~1.CPP\"\t#page=2&zoom=100,0,0\n"
            "|\t\"Z.TXT\"\t#page=4&zoom=100,0,0\n");
}

// What pdfinfo shows for `name` ("Title", "Creator", ...), or "(none)".
std::string info_field(const TempDir& dir, const std::string& name) {
  std::istringstream info(run_tool(dir, "/usr/bin/pdfinfo", {"-isodates", "listing.pdf"}).console);
  for (std::string line; std::getline(info, line);)
    if (line.rfind(name + ":", 0) == 0)
      return line.substr(line.find_first_not_of(' ', name.size() + 1));
  return "(none)";
}

// The title is the job's filespecs as the user gave them: each file argument as the shell
// passed it, or the line typed at the prompt, joined by blanks, standard input by its shown
// name. The creator is prnbar and its version, the creation date the run's.
TEST(PdfListing, TheTitleIsTheJobAsTyped) {
  TempDir dir;
  dir.file("A.C", "int a;\n");
  dir.file("B.C", "int b;\n");
  const std::string before = local_iso_time();
  ASSERT_EQ(print_pdf(dir, {"*.c"}).status, 0);
  const std::string after = local_iso_time();
  EXPECT_EQ(info_field(dir, "Title"), "*.c");
  EXPECT_EQ(info_field(dir, "Creator"), std::string("prnbar ") + PRNBAR_VERSION);
  const std::string created = info_field(dir, "CreationDate").substr(0, 19);
  EXPECT_GE(created, before);
  EXPECT_LE(created, after);

  ProgramRun prompted(dir.path(), {}, "./b.c\n");
  prompted.environment["PRNBAR_LPT1"] = "pdf:listing.pdf";
  ASSERT_EQ(support::run_prnbar(prompted).status, 0);
  EXPECT_EQ(info_field(dir, "Title"), "./b.c");

  // Several file arguments: the job's filespecs joined by blanks.
  ASSERT_EQ(print_pdf(dir, {"a.c", "b.c"}).status, 0);
  EXPECT_EQ(info_field(dir, "Title"), "a.c b.c");

  ProgramRun piped(dir.path(), {"b.c", "-", "A.C"}, "int s;\n");
  piped.environment["PRNBAR_LPT1"] = "pdf:listing.pdf";
  ASSERT_EQ(support::run_prnbar(piped).status, 0);
  EXPECT_EQ(info_field(dir, "Title"), "b.c (standard input) A.C");
}

// A name in any bytes prints: its title and outline are text, each byte that is not UTF-8 shown
// as the page header prints it, its PC-8 character (Latin-1 é, E9h, is Θ there).
TEST(PdfListing, ANameThatIsNotUtf8PrintsWithATitleOfText) {
  TempDir dir;
  dir.file("caf\xE9.c", "int x;\n");
  const ProgramResult printed = print_pdf(dir, {"caf\xE9.c"});
  ASSERT_EQ(printed.status, 0) << printed.errors;
  EXPECT_EQ(info_field(dir, "Title"), "caf\u0398.c");  // the name as given

  // The outline's one entry is the name in the page header, whichever form of the name that is.
  std::string header_name;
  for (const std::string& line : pdf_lines(dir)) {
    std::istringstream words(line);
    std::string date, name, page, number;
    if (words >> date >> name >> page >> number && page == "Page:" && number == "1")
      header_name = name;
  }
  ASSERT_FALSE(header_name.empty()) << testing::PrintToString(pdf_lines(dir));
  const ProgramResult outline =
      run_tool(dir, "/usr/bin/mutool", {"show", "listing.pdf", "outline"});
  EXPECT_EQ(outline.console, "|\t\"" + header_name + "\"\t#page=1&zoom=100,0,0\n");
}

// Ten thousand long FILESPECs are 350 KB of names, more than one argument of a program may hold:
// the title handed on names the first and says how many more, and the job prints.
TEST(PdfListing, TheTitleOfAHugeJobIsCutAndSaysHowManyMore) {
  TempDir dir;
  dir.file("a.c", "int a;\n");
  std::vector<std::string> arguments = {"a.c"};
  for (int n = 0; n < 10000; ++n)
    arguments.push_back("missing_file_with_long_name_" + std::to_string(10000 + n) + ".c");
  const ProgramResult printed = print_pdf(dir, arguments);
  EXPECT_EQ(printed.status, 1) << printed.errors;  // the missing ones are said, the rest prints
  EXPECT_EQ(info_field(dir, "Title"),
            "a.c missing_file_with_long_name_10000.c missing_file_with_long_name_10001.c "
            "missing_file_with_long_name_10002.c missing_file_with_long_name_10003.c "
            "missing_file_with_long_name_10004.c ... and 9,995 more");
  // a.c, named exactly, is shown as given.
  EXPECT_EQ(run_tool(dir, "/usr/bin/mutool", {"show", "listing.pdf", "outline"}).console,
            "|\t\"a.c\"\t#page=1&zoom=100,0,0\n");
}

std::string page_size(const TempDir& dir) {
  const std::string info = run_tool(dir, "/usr/bin/pdfinfo", {"listing.pdf"}).console;
  const std::size_t at = info.find("Page size:");
  return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
}

TEST(PdfListing, ThePaperIsTheMachinesUnlessTheTargetNamesOne) {
  TempDir dir;
  dir.file("A.C", "int a;\n");
  struct Case {
    const char* target;
    const char* papersize;
    const char* size;
  };
  for (const Case& c : {Case{"pdf:listing.pdf", "a4", "841.89 x 595.276 pts (A4)"},
                        Case{"pdf:listing.pdf", "letter", "792 x 612 pts (letter)"},
                        Case{"pdf:letter:listing.pdf", "a4", "792 x 612 pts (letter)"},
                        Case{"pdf:a4:listing.pdf", "letter", "841.89 x 595.276 pts (A4)"}}) {
    const ProgramResult printed = print_pdf(dir, {"A.C"}, c.target, c.papersize);
    ASSERT_EQ(printed.status, 0) << c.target << " " << printed.errors;
    EXPECT_EQ(page_size(dir), std::string("Page size:       ") + c.size)
        << c.target << " with PAPERSIZE=" << c.papersize;
  }
}

struct Word {
  double x_min, y_min, x_max;
  std::string text;
};

// Every word of the PDF where pdftotext finds it, in points from the page's top left corner.
std::vector<Word> words_of(const TempDir& dir) {
  const ProgramResult boxes = run_tool(dir, "/usr/bin/pdftotext", {"-bbox", "listing.pdf", "-"});
  EXPECT_EQ(boxes.status, 0) << boxes.errors;
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<Word> words;
  for (std::sregex_iterator at(boxes.console.begin(), boxes.console.end(), word), end; at != end;
       ++at)
    words.push_back({std::stod((*at)[1]), std::stod((*at)[2]), std::stod((*at)[3]), (*at)[4]});
  return words;
}

// On A4 the listing stands as it stands on US Letter, moved right by half of the 49.89 points
// that A4 is wider, its longest row well inside the sheet.
TEST(PdfListing, OnA4TheListingIsMovedRightByHalfTheExtraWidth) {
  TempDir dir;
  dir.file("WIDE.TXT", "first line\n" + std::string(149, '-') + "|\n");
  ASSERT_EQ(print_pdf(dir, {"WIDE.TXT"}, "pdf:letter:listing.pdf").status, 0);
  const std::vector<Word> on_letter = words_of(dir);
  ASSERT_EQ(print_pdf(dir, {"WIDE.TXT"}, "pdf:a4:listing.pdf").status, 0);
  const std::vector<Word> on_a4 = words_of(dir);

  ASSERT_EQ(on_letter.size(), on_a4.size());
  // A row whose blanks a reader must keep (the header's, a row's after its number) is one word
  // with them: the header and the two rows.
  ASSERT_GE(on_a4.size(), 3u);
  EXPECT_NEAR(on_letter.front().x_min, 14.4, 0.5);  // the date, at the logical page's left edge
  for (std::size_t i = 0; i < on_a4.size(); ++i) {
    EXPECT_EQ(on_a4[i].text, on_letter[i].text);
    EXPECT_NEAR(on_a4[i].x_min - on_letter[i].x_min, (841.89 - 792) / 2, 0.1) << on_a4[i].text;
    EXPECT_NEAR(on_a4[i].y_min, on_letter[i].y_min, 0.1) << on_a4[i].text;
    EXPECT_LT(on_a4[i].x_max, 841.89 - 72) << on_a4[i].text;
  }
}

}  // namespace
