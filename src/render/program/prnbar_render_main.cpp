// prnbar-render: draws a PCL printer stream, such as the LPT1 file of a job or the job that
// prnbar's pdf: port hands it on standard input, into a PDF or into one picture per page.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codepage/cp437.h"
#include "codepage/readable_text.h"
#include "posix/environment.h"
#include "posix/grouped_digits.h"
#include "posix/host_file.h"
#include "posix/status_line.h"
#include "render/output/listing_header.h"
#include "render/output/pdf_document.h"
#include "render/page.h"
#include "render/page_drawing.h"
#include "render/pcl/interpreter.h"
#include "render/program/output_file.h"
#include "render/program/render_options.h"

namespace {

using render::OutputFile;
using render::OutputKind;

// The printer's paper: the one asked for, else the machine's own.
render::Paper paper_of(const render::RenderOptions& options) {
  return options.paper ? *options.paper : render::machine_paper();
}

// Writes "prnbar-render: TEXT" as one line on standard error. TEXT may hold a name or an option
// as the user gave it: a control byte there shows as "?", so that it never acts on a terminal.
void complain(std::string text) {
  std::replace_if(text.begin(), text.end(), codepage::is_control_byte, '?');
  posix::write_text(STDERR_FILENO, "prnbar-render: " + text + "\n");
}

int fail(const std::string& what) {
  complain("cannot write " + what);
  return 1;
}

// Feeds the whole stream ("-": standard input) to the interpreter; false with errno set when it
// cannot be read.
bool read_stream(const std::string& path, render::Interpreter& interpreter) {
  const int error =
      posix::read_through(path, [&interpreter](const unsigned char* bytes, std::size_t size) {
        interpreter.feed(bytes, size);
      });
  if (error != 0) {
    errno = error;
    return false;
  }
  interpreter.finish();
  return true;
}

// The progress line of a PDF's drawing: "Drawing the PDF: page 120 of 7,050".
std::string drawing_progress(long drawn, long pages) {
  std::string text = "Drawing the PDF: page " + posix::grouped_digits(drawn);
  if (pages >= drawn) text += " of " + posix::grouped_digits(pages);
  return text;
}

int render_pdf(const render::RenderOptions& options) {
  OutputFile file(options.output);
  // The title may come from any bytes (a file name that is not UTF-8): the document takes text.
  // A moment fixed by SOURCE_DATE_EPOCH dates the file in UTC, so that it is the same anywhere.
  const std::optional<std::time_t> fixed = posix::source_date_epoch();
  const render::DocumentInfo info{
      codepage::readable_text(options.title), std::string("prnbar ") + PRNBAR_VERSION,
      render::pdf_date(fixed.value_or(posix::now()), fixed.has_value())};
  bool write_failed = false;
  render::PdfDocument document(
      [&file, &write_failed](const unsigned char* bytes, std::size_t size) {
        write_failed = write_failed || !file.write(bytes, size);
        return !write_failed;
      },
      info);
  std::optional<posix::StatusLine> progress;
  if (options.progress_after_ms)
    progress.emplace(STDERR_FILENO, std::chrono::milliseconds(*options.progress_after_ms));
  long drawn = 0;
  // The outline follows the listing's page headers: one entry for each page whose header says
  // page 1, titled with the file name there. A stream without such headers has none.
  render::Interpreter interpreter(paper_of(options), [&](const render::Page& page) {
    document.add(page);
    if (const auto file = render::file_starting_on(page)) document.outline_last_page(*file);
    ++drawn;
    if (progress && progress->due()) progress->show(drawing_progress(drawn, options.pages));
  });
  const bool read = read_stream(options.stream, interpreter);
  const int read_error = errno;
  if (progress) progress->hide();  // a message after it has a row of its own
  if (!read) {
    complain("cannot read " + options.stream + ": " + std::strerror(read_error));
    return 1;
  }
  if (!document.finish() && !write_failed) {
    // Every byte went out: the drawing itself failed, not the file.
    complain("cannot draw the PDF for " +
             (options.output == "-" ? std::string("standard output") : options.output));
    return 1;
  }
  if (write_failed || !file.commit()) return fail(file.failure());
  return 0;
}

int render_pictures(const render::RenderOptions& options) {
  render::PageDrawing drawing;
  std::string failure;
  long number = 0;
  render::Interpreter interpreter(paper_of(options), [&](const render::Page& page) {
    if (!failure.empty()) return;
    const std::string name = render::page_file_name(options.output, ++number, options.kind);
    OutputFile file(name);
    bool write_failed = false;
    const render::ByteWriter writer = [&file, &write_failed](const unsigned char* bytes,
                                                             std::size_t size) {
      write_failed = write_failed || !file.write(bytes, size);
      return !write_failed;
    };
    const bool drawn = options.kind == OutputKind::png
                           ? render::write_png(drawing, page, options.dots_per_inch, writer)
                           : render::write_svg(drawing, page, writer);
    // A picture that every write took and that still failed was never drawn (no memory for
    // its surface, say): the file is not to blame.
    if (!drawn && !write_failed)
      failure = "cannot draw " + name;
    else if (!drawn || !file.commit())
      failure = "cannot write " + file.failure();
  });
  if (!read_stream(options.stream, interpreter)) {
    complain("cannot read " + options.stream + ": " + std::strerror(errno));
    return 1;
  }
  if (failure.empty()) return 0;
  complain(failure);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options =
      render::parse_render_options(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    complain(error);
    posix::write_text(STDERR_FILENO, std::string(render::render_usage) + "\n");
    return 2;
  }
  if (options->action == render::RenderAction::help) {
    posix::write_text(STDOUT_FILENO,
                      std::string(render::render_usage) + "\n" + render::render_help);
    return 0;
  }
  if (options->action == render::RenderAction::version) {
    posix::write_text(STDOUT_FILENO, std::string("prnbar-render ") + PRNBAR_VERSION + "\n");
    return 0;
  }
  const int status =
      options->kind == OutputKind::pdf ? render_pdf(*options) : render_pictures(*options);
  render::release_shared_caches();
  return status;
}
