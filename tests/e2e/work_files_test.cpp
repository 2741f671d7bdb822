// The hidden work files that a job or a drawing is written under before it takes its place:
// never listed as a source, and removed by the next run once the run that made them is gone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/program/output_file.h"
#include "support/console_texts.h"
#include "support/gone_work_file.h"
#include "support/pcl_stream.h"
#include "support/runs/port_streams.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::Names;
using support::names_in;

// The work name for `target` that a run now gone would have left.
std::string left_by_gone_run(const std::string& target) {
  return support::work_name_of(support::gone_process(), target);
}

TEST(WorkFiles, ARunRemovesWhatKilledRunsLeftWhereItWrites) {
  const support::TempDir dir;
  dir.file("A.C", "int a;\n");
  dir.file("out/old.pdf", "old");
  const std::string port_work = left_by_gone_run("LPT1");
  const std::string pdf_work = left_by_gone_run("old.pdf");
  const std::string elsewhere = left_by_gone_run("LPT1");
  dir.file(port_work, std::string(1 << 16, 'h'));
  dir.file("out/" + pdf_work, "half a drawing");
  dir.file("src/" + elsewhere, "half a job");  // a directory no run writes to
  dir.file("src/B.C", "int b;\n");

  const support::ProgramResult printed = support::run_prnbar({dir.path(), {"A.C"}});
  ASSERT_EQ(printed.status, 0) << printed.errors;
  EXPECT_EQ(names_in(dir.path()), (Names{"A.C", "LPT1", "out", "src"}));

  support::ProgramRun drawn(dir.path(), {"LPT1", "-o", "out/old.pdf"});
  drawn.program = PRNBAR_RENDER_BINARY;
  const support::ProgramResult rendered = support::run_prnbar(drawn);
  ASSERT_EQ(rendered.status, 0) << rendered.errors;
  EXPECT_EQ(names_in(dir.path() / "out"), Names{"old.pdf"});
  EXPECT_EQ(names_in(dir.path() / "src"), (Names{elsewhere, "B.C"}));
}

// Where the file system has no unnamed files, a drawing in the making has a name beside its
// place; a scan of that directory meanwhile does not print it.
TEST(WorkFiles, ADrawingInTheMakingIsNoSource) {
  const support::TempDir dir;
  dir.file("A.C", "int a;\n");
  render::OutputFile drawing(dir.host("a.pdf"), render::OutputFile::Work::named);
  const std::string half(100 << 10, '%');  // more than is kept back, so it is in the work file
  ASSERT_TRUE(drawing.write(reinterpret_cast<const unsigned char*>(half.data()), half.size()));
  ASSERT_EQ(names_in(dir.path()).size(), 2u);  // A.C and the drawing's work file

  const support::ProgramResult result = support::run_prnbar({dir.path(), {"*.*"}});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, support::console_banner + "Printing.....A.C" + CRLF);
}

}  // namespace
