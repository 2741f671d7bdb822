// prnbar-render run as a user runs it: the PDF gives the listing's text back and embeds its font,
// the pictures are pages of the right size with the bands where they belong, and a failure
// leaves no file behind.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "render/render_support.h"
#include "support/runs/pdf_reading.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;
using support::squeezed_lines;
using support::TempDir;

ProgramResult run(const TempDir& dir, const std::string& program, std::vector<std::string> args) {
  return support::run_tool(dir, program, std::move(args));
}

// prnbar-render on a machine whose paper is US Letter, unless `papersize` names another.
ProgramResult render(const TempDir& dir, std::vector<std::string> args,
                     const std::string& papersize = "letter") {
  ProgramRun request(dir.path(), std::move(args));
  request.program = PRNBAR_RENDER_BINARY;
  request.environment["PAPERSIZE"] = papersize;
  return support::run_prnbar(request);
}

std::string page_size(const TempDir& dir, const std::string& pdf) {
  const std::string info = run(dir, "/usr/bin/pdfinfo", {pdf}).console;
  const std::size_t at = info.find("Page size:");
  return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
}

constexpr const char* a4_size = "Page size:       841.89 x 595.276 pts (A4)";
constexpr const char* letter_size = "Page size:       792 x 612 pts (letter)";

class RenderProgram : public ::testing::Test {
 protected:
  void SetUp() override { dir.file("LPT1", render_support::data_file("features/stream.pcl")); }
  TempDir dir;
};

TEST_F(RenderProgram, ThePdfHoldsTheListingAsTextInAnEmbeddedFont) {
  const ProgramResult rendered = render(dir, {"LPT1"});  // the PDF is LPT1.pdf by default
  ASSERT_EQ(rendered.status, 0) << rendered.errors;

  const ProgramResult text = run(dir, "/usr/bin/pdftotext", {"-layout", "LPT1.pdf", "-"});
  ASSERT_EQ(text.status, 0) << text.errors;
  const std::vector<std::string> lines = squeezed_lines(text.console);
  for (const std::string& want : std::vector<std::string>{
           "12-23-2026 FEATURES.TXT Page: 1",
           "00001 plain ASCII: !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
           "abcdefghijklmnopqrstuvwxyz{|}~",
           "00004 C0 glyphs as transparent data: \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8"
           "\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC"
           "\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC",
           "00013 form feed in the middle", "after the form feed", "00068 row 68"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;

  const ProgramResult info = run(dir, "/usr/bin/pdfinfo", {"LPT1.pdf"});
  EXPECT_NE(info.console.find("Pages:           3\n"), std::string::npos) << info.console;
  EXPECT_EQ(page_size(dir, "LPT1.pdf"), letter_size);

  const ProgramResult fonts = run(dir, "/usr/bin/pdffonts", {"LPT1.pdf"});
  std::istringstream rows(fonts.console);
  std::string row;
  int embedded = 0;
  while (std::getline(rows, row)) {
    if (row.find("DejaVuSansMono") == std::string::npos) continue;
    ++embedded;
    EXPECT_NE(row.find(" yes yes yes "), std::string::npos) << row;  // embedded, subset, unicode
  }
  EXPECT_GT(embedded, 0) << fonts.console;
}

TEST_F(RenderProgram, APrinterOnA4DrawsOnA4) {
  ASSERT_EQ(render(dir, {"LPT1", "-o", "a4.pdf", "--paper", "a4"}).status, 0);
  EXPECT_EQ(page_size(dir, "a4.pdf"), a4_size);
}

// Without --paper the printer's paper is the machine's, as the system's paper settings name it:
// A4 for the A and B series, US Letter for the rest. --paper wins over them.
TEST_F(RenderProgram, ThePaperIsTheMachinesUnlessOneIsAsked) {
  dir.file("papersize", "a3\n");
  struct Case {
    std::vector<std::string> environment;  // run by env(1)
    std::vector<std::string> options;
    const char* size;
  };
  const std::string conf = "PAPERCONF=" + (dir.path() / "papersize").string();
  for (const Case& c :
       {Case{{"PAPERSIZE=a4"}, {}, a4_size}, Case{{"PAPERSIZE=B5"}, {}, a4_size},
        Case{{"PAPERSIZE=letter"}, {}, letter_size}, Case{{"PAPERSIZE=legal"}, {}, letter_size},
        Case{{"-u", "PAPERSIZE", conf}, {}, a4_size},
        Case{{"PAPERSIZE=a4"}, {"--paper", "letter"}, letter_size},
        Case{{"PAPERSIZE=letter"}, {"--paper", "a4"}, a4_size}}) {
    std::vector<std::string> args = c.environment;
    args.insert(args.end(), {PRNBAR_RENDER_BINARY, "LPT1", "-o", "out.pdf"});
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::string shown = testing::PrintToString(args);
    ASSERT_EQ(run(dir, "/usr/bin/env", args).status, 0) << shown;
    EXPECT_EQ(page_size(dir, "out.pdf"), c.size) << shown;
  }
}

// A paper setting that is no readable regular file is no setting at all: the paper is libpaper's
// default (US Letter), never a crash on a device that reads without end nor a wait on a FIFO.
// timeout(1) bounds the run, so that a renderer that blocks fails here instead of hanging.
TEST_F(RenderProgram, APaperSettingThatIsNoFileIsLeftUnset) {
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder");
  dir.file("unreadable", "a4\n");
  std::filesystem::permissions(dir.path() / "unreadable", std::filesystem::perms::none);
  const bool root = ::geteuid() == 0;  // root reads a file of any mode
  struct Case {
    std::string conf;
    const char* size;
  };
  for (const Case& c :
       {Case{"/dev/zero", letter_size}, Case{(dir.path() / "fifo").string(), letter_size},
        Case{(dir.path() / "folder").string(), letter_size},
        Case{(dir.path() / "missing").string(), letter_size},
        Case{(dir.path() / "unreadable").string(), root ? a4_size : letter_size}}) {
    const ProgramResult rendered =
        run(dir, "/usr/bin/timeout",
            {"20", "/usr/bin/env", "-u", "PAPERSIZE", "PAPERCONF=" + c.conf, PRNBAR_RENDER_BINARY,
             "LPT1", "-o", "out.pdf"});
    ASSERT_EQ(rendered.status, 0) << c.conf << ": " << rendered.errors;
    EXPECT_EQ(page_size(dir, "out.pdf"), c.size) << c.conf;
  }
}

TEST_F(RenderProgram, PicturesArePagesWithTheBandsInPlace) {
  ASSERT_EQ(render(dir, {"LPT1", "--png", "page", "--dpi", "100"}).status, 0);
  EXPECT_FALSE(dir.exists("page-004.png"));
  for (const char* name : {"page-001.png", "page-002.png", "page-003.png"}) {
    cairo_surface_t* image = cairo_image_surface_create_from_png((dir.path() / name).c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << name;
    EXPECT_EQ(cairo_image_surface_get_width(image), 1100) << name;  // 11 by 8.5 inches
    EXPECT_EQ(cairo_image_surface_get_height(image), 850) << name;
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Grey of the pixel at a landscape dot: the sheet's left edge is 60 dots left of the page's.
    auto grey = [&](int x, int y) { return data[(y / 3) * stride + ((x + 60) / 3) * 4]; };
    for (const int band_top : {150, 450, 2250}) {
      EXPECT_LT(grey(3100, band_top + 5), 250) << name << " band at " << band_top;
      EXPECT_GT(grey(3100, band_top + 5), 200) << name << " band at " << band_top << " is light";
      EXPECT_EQ(grey(3100, band_top + 155), 255) << name << " below the band at " << band_top;
      EXPECT_EQ(grey(3170, band_top + 5), 255) << name << " right of the band at " << band_top;
    }
    cairo_surface_destroy(image);
  }

  ASSERT_EQ(render(dir, {"LPT1", "--svg", "page"}).status, 0);
  const std::string svg = dir.read("page-002.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_FALSE(dir.exists("page-004.svg"));
}

// As a filter: the stream on standard input, the PDF on standard output, the title as given.
TEST_F(RenderProgram, AStreamOnStandardInputBecomesAPdfOnStandardOutput) {
  ProgramRun request(dir.path(), {"-", "-o", "-", "--title", "-job.pdf", "--paper", "a4"},
                     dir.read("LPT1"));
  request.program = PRNBAR_RENDER_BINARY;
  const ProgramResult rendered = support::run_prnbar(request);
  ASSERT_EQ(rendered.status, 0) << rendered.errors;
  EXPECT_EQ(rendered.console.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // no file of its own beside the stream

  dir.file("piped.pdf", rendered.console);
  const ProgramResult info = run(dir, "/usr/bin/pdfinfo", {"piped.pdf"});
  EXPECT_NE(info.console.find("Title:           -job.pdf\n"), std::string::npos) << info.console;
  EXPECT_NE(info.console.find("Pages:           3\n"), std::string::npos) << info.console;
  EXPECT_NE(info.console.find("(A4)"), std::string::npos) << info.console;
}

// A title is any bytes, a file name's among them; the PDF's title is text, each byte that is no
// UTF-8 shown as its PC-8 character.
TEST_F(RenderProgram, ATitleOfAnyBytesIsText) {
  const ProgramResult rendered = render(
      dir, {"LPT1", "-o", "titled.pdf", "--title", "caf\xE9 \xC3 na\xC3\xAFve \xED\xA0\x80"});
  ASSERT_EQ(rendered.status, 0) << rendered.errors;
  EXPECT_NE(run(dir, "/usr/bin/pdfinfo", {"titled.pdf"})
                .console.find("Title:           caf\u0398 \u251C na\u00EFve \u03C6\u00E1\u00C7\n"),
            std::string::npos);
}

// The outline follows a listing's page headers; a stream from elsewhere, without them, gets none
// and is drawn all the same.
// With SOURCE_DATE_EPOCH set, a PDF is dated by it in UTC: the same stream makes the same bytes
// in any time zone and on any day.
TEST_F(RenderProgram, SourceDateEpochMakesTheSameFileAnywhere) {
  std::vector<std::string> pdfs;
  for (const char* zone : {"TZ=CET-1", "TZ=NST3:30"}) {
    const ProgramResult rendered =
        run(dir, "/usr/bin/env",
            {zone, "SOURCE_DATE_EPOCH=1798150263", PRNBAR_RENDER_BINARY, "LPT1", "-o", "out.pdf"});
    ASSERT_EQ(rendered.status, 0) << zone << ": " << rendered.errors;
    pdfs.push_back(dir.read("out.pdf"));
  }
  EXPECT_TRUE(pdfs[0] == pdfs[1]) << "the two PDFs differ";
  const std::string info = run(dir, "/usr/bin/pdfinfo", {"-isodates", "out.pdf"}).console;
  EXPECT_NE(info.find("2026-12-24T22:11:03"), std::string::npos) << info;
}

TEST_F(RenderProgram, AStreamWithoutListingHeadersHasNoOutline) {
  dir.file("OTHER", "Dear printer,\r\nPage: 1\r\n\fthe second page\r\n");
  const ProgramResult rendered = render(dir, {"OTHER", "-o", "other.pdf"});
  ASSERT_EQ(rendered.status, 0) << rendered.errors;
  EXPECT_EQ(rendered.errors, "");
  const ProgramResult outline = run(dir, "/usr/bin/mutool", {"show", "other.pdf", "outline"});
  EXPECT_EQ(outline.status, 0) << outline.errors;
  EXPECT_EQ(outline.console, "");
  EXPECT_NE(run(dir, "/usr/bin/pdfinfo", {"other.pdf"}).console.find("Pages:           2\n"),
            std::string::npos);

  // The listing's own stream has its one file.
  ASSERT_EQ(render(dir, {"LPT1", "-o", "listing.pdf"}).status, 0);
  EXPECT_EQ(run(dir, "/usr/bin/mutool", {"show", "listing.pdf", "outline"}).console,
            "|\t\"FEATURES.TXT\"\t#page=1&zoom=100,0,0\n");
}

TEST_F(RenderProgram, AFailureLeavesNoHalfFileAndSaysWhy) {
  dir.file("old.pdf", "the old one");
  const ProgramResult missing = render(dir, {"NOSUCH", "-o", "old.pdf"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("prnbar-render: cannot read NOSUCH: No such file or directory"),
            std::string::npos)
      << missing.errors;
  EXPECT_EQ(dir.read("old.pdf"), "the old one");

  const ProgramResult unwritable = render(dir, {"LPT1", "-o", "no/such/dir/out.pdf"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.errors.find("prnbar-render: cannot write no/such/dir/out.pdf"),
            std::string::npos)
      << unwritable.errors;

  // Nothing but the two files the test wrote is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

// A picture too large for the memory the process may have is a drawing that failed, said so,
// not a file that could not be written; no part of it is left.
TEST_F(RenderProgram, APictureThatCannotBeDrawnSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own memory does not fit in a small address space";
#endif
  // At 1200 dots an inch a page needs about 540 MB; the process may have 400 MB.
  const ProgramResult drawn = run(dir, "/bin/sh",
                                  {"-c", std::string("ulimit -v 400000 && exec ") +
                                             PRNBAR_RENDER_BINARY + " --png page --dpi 1200 LPT1"});
  EXPECT_EQ(drawn.status, 1);
  EXPECT_EQ(drawn.errors, "prnbar-render: cannot draw page-001.png\n");
  EXPECT_FALSE(dir.exists("page-001.png"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// --help and --version answer on standard output, as prnbar's do, and draw nothing.
TEST(RenderProgramUsage, HelpAndVersionAnswerOnStandardOutput) {
  const TempDir dir;
  const ProgramResult help = render(dir, {"--help"});
  EXPECT_EQ(help.status, 0) << help.errors;
  EXPECT_EQ(help.console.rfind("usage: prnbar-render STREAM", 0), 0u) << help.console;
  EXPECT_NE(help.console.find("  -o, --output=OUT.pdf  the PDF"), std::string::npos)
      << help.console;
  EXPECT_EQ(help.errors, "");

  const ProgramResult version = render(dir, {"LPT1", "--version"});
  EXPECT_EQ(version.status, 0) << version.errors;
  EXPECT_EQ(version.console, std::string("prnbar-render ") + PRNBAR_VERSION + "\n");
  EXPECT_FALSE(dir.exists("LPT1.pdf"));
}

TEST(RenderProgramUsage, WrongArgumentsShowTheUsage) {
  const TempDir dir;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"a", "b"},
                                             {"a", "--paper", "legal"},
                                             {"a", "-o"},
                                             {"a", "-o", "x", "--png", "y"},
                                             {"a", "--frobnicate"},
                                             {"a", "--dpi", "0"},
                                             {"a", "--title"},
                                             {"-", "--png", "-"},
                                             {"a", "--svg", "-"}}) {
    const ProgramResult result = render(dir, args);
    EXPECT_EQ(result.status, 2) << testing::PrintToString(args);
    EXPECT_NE(result.errors.find("usage: prnbar-render STREAM"), std::string::npos)
        << result.errors;
  }
}

// A name or an option holding control bytes (here a terminal's retitling sequence) reaches
// standard error with each of them shown as "?", never as the byte itself.
TEST(RenderProgramUsage, ControlBytesOfANameNeverReachTheTerminal) {
  const TempDir dir;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errors_start;
  };
  const Case table[] = {
      {{"--x\x1b]0;PWNED\x07"}, 2, "prnbar-render: unknown option '--x?]0;PWNED?'\n"},
      {{"no\x1b]0;PWNED\x07.pcl"},
       1,
       "prnbar-render: cannot read no?]0;PWNED?.pcl: No such file or directory\n"},
  };
  for (const Case& c : table) {
    const ProgramResult result = render(dir, c.arguments);
    EXPECT_EQ(result.status, c.status) << testing::PrintToString(c.arguments);
    EXPECT_EQ(result.errors.substr(0, c.errors_start.size()), c.errors_start);
    EXPECT_EQ(result.errors.find('\x1b'), std::string::npos) << result.errors;
  }
}

}  // namespace
