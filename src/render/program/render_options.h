#pragma once

// The command line of prnbar-render: a printer stream on disk or on standard input, drawn to a
// PDF (the default, to a file or to standard output), to one PNG or one SVG per page.
#include <optional>
#include <string>
#include <vector>

#include "render/page.h"

namespace render {

enum class OutputKind { pdf, png, svg };
// What the command line asks for: a drawing, or one of the texts about the program.
enum class RenderAction { render, help, version };

struct RenderOptions {
  RenderAction action = RenderAction::render;
  std::string stream;  // "-": standard input
  OutputKind kind = OutputKind::pdf;
  std::string output;          // the PDF ("-": standard output), or the prefix of the page pictures
  std::string title;           // the PDF's title
  std::optional<Paper> paper;  // none: the machine's own paper
  double dots_per_inch = 150;  // for PNG
  // A line on standard error, when it is a terminal, that tells how far the drawing of a PDF is
  // once this much time has passed; none: no such line.
  std::optional<long> progress_after_ms;
  long pages = 0;  // the pages the stream holds, for that line ("page 12 of 40"); 0: not known
};

inline constexpr const char* render_usage =
    "usage: prnbar-render STREAM [-o OUT.pdf | --png PREFIX | --svg PREFIX] [--paper letter|a4]"
    " [--dpi N] [--title TEXT]\n"
    "       prnbar-render --help | -h | --version\n"
    "  STREAM - reads standard input; -o - writes the PDF to standard output";

// What --help shows after the usage.
inline constexpr const char* render_help =
    "\n"
    "Draws a PCL printer stream, such as the LPT1 file of a prnbar job, into a PDF (STREAM.pdf\n"
    "unless -o names one) or into one picture per page.\n"
    "\n"
    "Options, anywhere beside STREAM; a long one takes its value as --opt=VALUE or --opt VALUE:\n"
    "  -o, --output=OUT.pdf  the PDF; - writes it to standard output\n"
    "      --png=PREFIX      one PNG per page instead: PREFIX-001.png, PREFIX-002.png, ...\n"
    "      --svg=PREFIX      one SVG per page instead: PREFIX-001.svg, ...\n"
    "      --paper=letter|a4 the paper, over the machine's own (PAPERSIZE, /etc/papersize)\n"
    "      --dpi=N           the resolution of the PNG pages, 10 to 1200 (150)\n"
    "      --title=TEXT      the PDF's title (STREAM by default)\n"
    "      --progress-after=MS  after MS milliseconds, a line on standard error, when it is a\n"
    "                        terminal, tells how many pages of the PDF are drawn\n"
    "      --pages=N         the pages the stream holds, for that line\n"
    "  -h, --help            this text\n"
    "      --version         the version\n"
    "  --                    ends the options\n"
    "\n"
    "Exit status: 0 drawn, 1 the stream could not be read or the output written, 2 a command\n"
    "line it does not take.\n";

// The options, or none with `error` saying what is wrong. --help or --version, wherever it
// stands, asks for that text alone. Without an output the PDF is STREAM.pdf,
// or standard output for a stream on standard input; without a title it is STREAM
// (none for standard input).
std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& arguments,
                                                  std::string& error);

// The name of page `number` (from 1): PREFIX-001.png and so on.
std::string page_file_name(const std::string& prefix, long number, OutputKind kind);

}  // namespace render
