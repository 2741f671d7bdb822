#pragma once

// The command line of prnbar-render: a printer stream on disk, drawn to a PDF (the default),
// to one PNG or one SVG per page.
#include <optional>
#include <string>
#include <vector>

#include "render/paper.h"

namespace render {

enum class OutputKind { pdf, png, svg };

struct RenderOptions {
  std::string stream;
  OutputKind kind = OutputKind::pdf;
  std::string output;  // the PDF, or the prefix of the page pictures
  Paper paper = Paper::letter;
  double dots_per_inch = 150;  // for PNG
};

inline constexpr const char* render_usage =
    "usage: prnbar-render STREAM [-o OUT.pdf | --png PREFIX | --svg PREFIX] [--paper letter|a4]"
    " [--dpi N]";

// The options, or none with `error` saying what is wrong. Without an output the PDF is STREAM.pdf.
std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& arguments,
                                                  std::string& error);

// The name of page `number` (from 1): PREFIX-001.png and so on.
std::string page_file_name(const std::string& prefix, long number, OutputKind kind);

}  // namespace render
