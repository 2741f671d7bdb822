/*
 * Turns the text of a printer setting into a PrinterTarget and later fixes relative paths to a
 * directory. parse_printer_target tells the kinds apart by prefix, and text with no known prefix
 * is a file path. parse_output_target adds the rule that a .pdf name means a PDF, while
 * environment_printer_target uses the plain parser. Parsing reports no error: a bad socket address
 * only clears port_valid.
 */
#include "platform/port/printer_target.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "platform/tree/host_tree.h"

namespace platform {

PrinterTarget parse_printer_target(std::string_view setting) {
  PrinterTarget target;
  constexpr std::string_view socket_scheme = "socket://";
  constexpr std::string_view pdf_scheme = "pdf:";
  if (setting.empty()) {
    target.path = "LPT1";
    // With links not followed, this default stays distinct from a typed "LPT1", which goes through
    // the last branch.
    target.follow_links = false;
  } else if (setting.front() == '|') {
    target.kind = PrinterTarget::Kind::command;
    target.command = std::string(setting.substr(1));
  } else if (setting.starts_with(socket_scheme)) {
    target.kind = PrinterTarget::Kind::socket;
    std::string_view rest = setting.substr(socket_scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    std::string_view port_text;
    if (rest.starts_with('[')) {  // [IPv6 address]:port
      // For "[::1]:9100" the bracket closes at index 4, so the port text is "9100" and the host
      // "::1". The port is cut out first because the next assignment shortens the text. Without a
      // closing bracket the whole text stays the host.
      const std::size_t close = rest.find(']');
      if (close != std::string_view::npos) {
        if (close + 1 < rest.size() && rest[close + 1] == ':') port_text = rest.substr(close + 2);
        rest = rest.substr(1, close - 1);
      }
    } else if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
      port_text = rest.substr(colon + 1);
      rest = rest.substr(0, colon);
    }
    target.host = std::string(rest);
    if (!port_text.empty()) {
      unsigned value = 0;
      const auto [end, ec] =
          std::from_chars(port_text.data(), port_text.data() + port_text.size(), value);
      // The whole text must be a number: "91x0" stops early and fails, as do "0", "70000" and a
      // value too large for unsigned. The range check comes before the cast, which would otherwise
      // wrap 70000 to 4464.
      target.port_valid = ec == std::errc() && end == port_text.data() + port_text.size() &&
                          value >= 1 && value <= 65535;
      target.port = target.port_valid ? static_cast<std::uint16_t>(value) : 0;
    }
    if (target.host.empty()) target.port_valid = false;
  } else if (setting.starts_with(pdf_scheme)) {
    target.kind = PrinterTarget::Kind::pdf;
    std::string_view rest = setting.substr(pdf_scheme.size());
    // At most one paper prefix is taken: "pdf:a4:out.pdf" gives A4 and the path "out.pdf". Other
    // spellings, such as "Letter:", stay part of the path.
    if (rest.starts_with("a4:") || rest.starts_with("A4:")) {
      target.paper = PdfPaper::a4;
      rest.remove_prefix(3);
    } else if (rest.starts_with("letter:")) {
      target.paper = PdfPaper::letter;
      rest.remove_prefix(7);
    }
    target.path = std::string(rest);
  } else {
    target.path = std::string(setting);
  }
  // Set after the branches, so "-" and "pdf:-" both count as standard output.
  target.standard_output = target.path == "-" && target.follow_links;
  return target;
}

namespace {

// Compares without regard to ASCII case, whatever the locale, so "OUT.PDF" matches.
bool ends_in_pdf(std::string_view path) {
  constexpr std::string_view extension = ".pdf";
  if (path.size() < extension.size()) return false;
  const std::string_view end = path.substr(path.size() - extension.size());
  for (std::size_t i = 0; i < extension.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != extension[i]) return false;
  }
  return true;
}

}  // namespace

PrinterTarget parse_output_target(std::string_view setting) {
  PrinterTarget target = parse_printer_target(setting);
  // The kind is checked first, so a command such as "|cat > x.pdf" remains a command.
  if (target.kind == PrinterTarget::Kind::file && target.follow_links && ends_in_pdf(target.path))
    target.kind = PrinterTarget::Kind::pdf;
  return target;
}

PrinterTarget queue_target(std::string_view queue, int copies, std::vector<std::string> options) {
  PrinterTarget target;
  target.kind = PrinterTarget::Kind::queue;
  target.queue = std::string(queue);
  target.copies = copies;
  target.queue_options = std::move(options);
  return target;
}

PrinterTarget environment_printer_target() {
  const char* setting = std::getenv(std::string(printer_target_variable).c_str());
  return parse_printer_target(setting ? setting : "");
}

PrinterTarget placed_in(PrinterTarget target, const std::string& directory) {
  const bool has_path =
      target.kind == PrinterTarget::Kind::file || target.kind == PrinterTarget::Kind::pdf;
  // Standard output is left out because "-" would otherwise become a file of that name in the
  // directory. Absolute and empty paths also stay as they are.
  if (has_path && !target.standard_output && !target.path.empty() && target.path.front() != '/' &&
      !directory.empty())
    target.path = host_child_path(directory, target.path);
  return target;
}

}  // namespace platform
