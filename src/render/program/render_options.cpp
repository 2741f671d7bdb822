/*
 * Reads the arguments from left to right in one pass, then settles what depends on all of them:
 * the default output and title come from the stream, which may stand after the options. The first
 * problem found sets error and ends the parse without options. output_given and title_given tell a
 * given value from a default, so a title given as empty stays empty.
 */
#include "render/program/render_options.h"

#include <cstdio>
#include <cstdlib>

namespace render {

std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& arguments,
                                                  std::string& error) {
  RenderOptions options;
  bool output_given = false;
  bool title_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool takes_value = argument == "-o" || argument == "--png" || argument == "--svg" ||
                             argument == "--paper" || argument == "--dpi" || argument == "--title";
    if (takes_value) {
      if (i + 1 == arguments.size()) {
        error = argument + " needs a value";
        return std::nullopt;
      }
      // Taken as it stands, even with a leading dash, so that -o - works; the increment keeps the
      // loop from reading it again as an argument.
      const std::string& value = arguments[++i];
      if (argument == "--paper") {
        const auto paper = paper_named(value);
        if (!paper) {
          error = "unknown paper " + value + " (letter or a4)";
          return std::nullopt;
        }
        options.paper = *paper;
      } else if (argument == "--dpi") {
        char* end = nullptr;
        const double dpi = std::strtod(value.c_str(), &end);
        // The whole value must be a number: 150x stops at the x and is refused. Negating the range
        // test also refuses nan, which strtod accepts and which fails every comparison.
        if (end == value.c_str() || *end != '\0' || !(dpi >= 10 && dpi <= 1200)) {
          error = "--dpi wants a number from 10 to 1200";
          return std::nullopt;
        }
        options.dots_per_inch = dpi;
      } else if (argument == "--title") {
        options.title = value;
        title_given = true;
      } else {
        // The three output options share one place, so -o together with --png is refused, as is -o
        // twice.
        if (output_given || value.empty()) {
          error = output_given ? "give one output only" : argument + " needs a value";
          return std::nullopt;
        }
        output_given = true;
        options.output = value;
        options.kind = argument == "-o"      ? OutputKind::pdf
                       : argument == "--png" ? OutputKind::png
                                             : OutputKind::svg;
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return std::nullopt;
    } else if (options.stream.empty() && !argument.empty()) {
      options.stream = argument;
    } else {
      error = "give one stream only";
      return std::nullopt;
    }
  }
  if (options.stream.empty()) {
    error = "no stream given";
    return std::nullopt;
  }
  if (!output_given) options.output = options.stream == "-" ? "-" : options.stream + ".pdf";
  if (options.output == "-" && options.kind != OutputKind::pdf) {
    error = "only a PDF goes to standard output";
    return std::nullopt;
  }
  if (!title_given) options.title = options.stream == "-" ? "" : options.stream;
  return options;
}

std::string page_file_name(const std::string& prefix, long number, OutputKind kind) {
  char digits[24];
  // Pads to three digits but does not cut longer numbers: 7 gives -007 and 1000 gives -1000.
  std::snprintf(digits, sizeof digits, "-%03ld", number);
  return prefix + digits + (kind == OutputKind::svg ? ".svg" : ".png");
}

}  // namespace render
