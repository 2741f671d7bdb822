#pragma once

// The command line of prnbar-render: a printer stream on disk or on standard input, drawn to a
// PDF (the default, to a file or to standard output), to one PNG or one SVG per page.
#include <optional>
#include <string>
#include <vector>

#include "render/paper.h"

namespace render {

enum class OutputKind { pdf, png, svg };

struct RenderOptions {
  std::string stream;  // "-": standard input
  OutputKind kind = OutputKind::pdf;
  std::string output;  // the PDF ("-": standard output), or the prefix of the page pictures
  std::string title;   // the PDF's title
  std::optional<Paper> paper;  // none: the machine's own paper
  double dots_per_inch = 150;  // for PNG
};

inline constexpr const char* render_usage =
    "usage: prnbar-render STREAM [-o OUT.pdf | --png PREFIX | --svg PREFIX] [--paper letter|a4]"
    " [--dpi N] [--title TEXT]\n"
    "  STREAM - reads standard input; -o - writes the PDF to standard output";

// The options, or none with `error` saying what is wrong. Without an output the PDF is STREAM.pdf,
// or standard output for a stream on standard input; without a title it is STREAM
// (none for standard input).
std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& arguments,
                                                  std::string& error);

// The name of page `number` (from 1): PREFIX-001.png and so on.
std::string page_file_name(const std::string& prefix, long number, OutputKind kind);

}  // namespace render
