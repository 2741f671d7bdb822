/*
 * Turns the arguments of the command line into a RenderOptions, or into one error text and no
 * options. The spellings table gives each option an id, posix::read_command_options splits the
 * arguments by it, and take() checks and stores the options one at a time, stopping at the first
 * wrong value. Defaults for output and title are filled in last, since they derive from the
 * stream's name.
 */
#include "render/program/render_options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "posix/command_options.h"

namespace render {
namespace {

// The ids tie the table to the switch in take(), whose default case handles output, png and svg: a
// new option without a case of its own would be stored as an output.
enum Option : int { output, png, svg, paper, dpi, title, progress_after, pages, help, version };

using posix::OptionValue;

constexpr posix::OptionSpelling spellings[] = {
    {'o', "output", OptionValue::required, output},
    {'\0', "png", OptionValue::required, png},
    {'\0', "svg", OptionValue::required, svg},
    {'\0', "paper", OptionValue::required, paper},
    {'\0', "dpi", OptionValue::required, dpi},
    {'\0', "title", OptionValue::required, title},
    {'\0', "progress-after", OptionValue::required, progress_after},
    {'\0', "pages", OptionValue::required, pages},
    {'h', "help", OptionValue::none, help},
    {'\0', "version", OptionValue::none, version},
};

// `text` as a count from 0, or none.
std::optional<long> count_of(const std::string& text) {
  long count = 0;
  // from_chars may stop early, so "12x" is refused because `end` is not at the end of the text; a
  // number too large for long comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || count < 0)
    return std::nullopt;
  return count;
}

// Takes one option with its value into `options`; false with `error` set when the value is wrong.
bool take(const posix::GivenOption& option, RenderOptions& options, bool& output_given,
          bool& title_given, std::string& error) {
  // Only options that require a value may come here; help and version, which have none, are
  // handled before the call.
  const std::string& value = *option.value;
  switch (option.id) {
    case paper: {
      const auto named = paper_named(value);
      if (!named) {
        error = "unknown paper " + value + " (letter or a4)";
        return false;
      }
      options.paper = *named;
      return true;
    }
    case dpi: {
      char* end = nullptr;
      const double dots = std::strtod(value.c_str(), &end);
      // Written as a negated range so that "nan", which strtod accepts, is refused too.
      if (end == value.c_str() || *end != '\0' || !(dots >= 10 && dots <= 1200)) {
        error = "--dpi wants a number from 10 to 1200";
        return false;
      }
      options.dots_per_inch = dots;
      return true;
    }
    case title:
      options.title = value;
      title_given = true;
      return true;
    case progress_after:
    case pages: {
      const auto count = count_of(value);
      if (!count) {
        error = option.spelling + " wants a count from 0";
        return false;
      }
      (option.id == pages ? options.pages : options.progress_after_ms.emplace()) = *count;
      return true;
    }
    default:  // the outputs
      // The three output options share one flag, so -o with --png is refused, as is -o twice.
      if (output_given || value.empty()) {
        error = output_given ? "give one output only" : option.spelling + " needs a value";
        return false;
      }
      output_given = true;
      options.output = value;
      options.kind = option.id == output ? OutputKind::pdf
                     : option.id == png  ? OutputKind::png
                                         : OutputKind::svg;
      return true;
  }
}

}  // namespace

std::optional<RenderOptions> parse_render_options(const std::vector<std::string>& arguments,
                                                  std::string& error) {
  const posix::CommandOptions given = posix::read_command_options(spellings, arguments);
  RenderOptions options;
  bool output_given = false;
  bool title_given = false;
  for (const posix::GivenOption& option : given.options) {
    // Returns at once, so neither a missing stream nor the parser's complaint counts against it.
    if (option.id == help || option.id == version) {
      options.action = option.id == help ? RenderAction::help : RenderAction::version;
      return options;
    }
    if (!take(option, options, output_given, title_given, error)) return std::nullopt;
  }
  if (given.complaint) {
    error = *given.complaint;
    return std::nullopt;
  }
  if (given.operands.size() != 1 || given.operands.front().empty()) {
    error = given.operands.empty() ? "no stream given" : "give one stream only";
    return std::nullopt;
  }
  options.stream = given.operands.front();
  // The suffix is added to the whole name: job.prn gives job.prn.pdf.
  if (!output_given) options.output = options.stream == "-" ? "-" : options.stream + ".pdf";
  if (options.output == "-" && options.kind != OutputKind::pdf) {
    error = "only a PDF goes to standard output";
    return std::nullopt;
  }
  // The flag, not an empty title, decides, so a title given as empty stays empty.
  if (!title_given) options.title = options.stream == "-" ? "" : options.stream;
  return options;
}

std::string page_file_name(const std::string& prefix, long number, OutputKind kind) {
  char digits[24];
  // Three digits are a minimum: 7 gives "-007", 1234 gives "-1234". A 64-bit long fits the buffer.
  std::snprintf(digits, sizeof digits, "-%03ld", number);
  return prefix + digits + (kind == OutputKind::svg ? ".svg" : ".png");
}

}  // namespace render
