// The two texts the operator hands the program, taken apart: a PRNBAR_LPT1 setting by the
// printer-target parser (and placed in a machine's directory) and a filespec by the driver's
// split. The fuzz input is both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/run/print_list.h"
#include "fuzz_check.h"
#include "platform/drive/dos_path.h"
#include "platform/port/printer_target.h"

namespace {

constexpr std::string_view socket_scheme = "socket://";

// A host name, or an IPv6 address, that a socket setting writes without any quoting problem.
bool is_plain_host(std::string_view host) {
  if (host.empty()) return false;
  const bool v6 = host.find(':') != std::string_view::npos;
  for (const char c : host) {
    const bool digit = c >= '0' && c <= '9';
    const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (v6 ? !(hex || c == ':' || c == '.') : !(digit || letter || c == '.' || c == '-'))
      return false;
  }
  return true;
}

void check_printer_target(std::string_view setting) {
  using Kind = platform::PrinterTarget::Kind;
  const platform::PrinterTarget target = platform::parse_printer_target(setting);
  if (setting.empty()) {
    FUZZ_CHECK(target.kind == Kind::file && target.path == "LPT1");
    return;
  }
  if (setting.front() == '|') {
    FUZZ_CHECK(target.kind == Kind::command && target.command == setting.substr(1));
    return;
  }
  if (!setting.starts_with(socket_scheme)) {
    // A host path is taken as it stands; other kinds have a scheme of their own.
    FUZZ_CHECK(target.kind != Kind::command && target.kind != Kind::socket);
    if (target.kind == Kind::file) FUZZ_CHECK(target.path == setting);
    // Only "-", as a path or a PDF's path, is standard output.
    FUZZ_CHECK(target.standard_output == (target.path == "-"));
    return;
  }
  FUZZ_CHECK(target.kind == Kind::socket);
  FUZZ_CHECK(setting.find(target.host) != std::string_view::npos);
  if (!target.port_valid) return;
  FUZZ_CHECK(!target.host.empty() && target.port >= 1);
  if (!is_plain_host(target.host)) return;
  // Written out again, with or without the slash at the end, the setting means the same.
  const bool v6 = target.host.find(':') != std::string::npos;
  const std::string again = std::string(socket_scheme) +
                            (v6 ? "[" + target.host + "]" : target.host) + ":" +
                            std::to_string(target.port);
  for (const std::string& text : {again, again + "/"}) {
    const platform::PrinterTarget same = platform::parse_printer_target(text);
    FUZZ_CHECK(same.kind == Kind::socket && same.port_valid);
    FUZZ_CHECK(same.host == target.host && same.port == target.port);
  }
}

// Placed in a machine's directory, a target differs from the one given in its path alone: a
// file's or a PDF's path ends up absolute (standard output and an empty path stay as they are),
// either as it was or as the directory's entry of that name; placing it again changes nothing,
// and nothing is placed in a directory the host could not name.
void check_placement(const platform::PrinterTarget& target) {
  using Kind = platform::PrinterTarget::Kind;
  const std::string directory = "/home/ann/src";
  const platform::PrinterTarget placed = platform::placed_in(target, directory);
  FUZZ_CHECK(placed.kind == target.kind && placed.follow_links == target.follow_links);
  FUZZ_CHECK(placed.standard_output == target.standard_output && placed.paper == target.paper);
  FUZZ_CHECK(placed.command == target.command && placed.host == target.host);
  FUZZ_CHECK(placed.port == target.port && placed.port_valid == target.port_valid);
  FUZZ_CHECK(placed.path == target.path || placed.path == directory + "/" + target.path);
  const bool has_path = target.kind == Kind::file || target.kind == Kind::pdf;
  if (!has_path || target.standard_output || target.path.empty()) {
    FUZZ_CHECK(placed.path == target.path);
  } else {
    FUZZ_CHECK(placed.path.front() == '/');
  }
  FUZZ_CHECK(platform::placed_in(placed, directory).path == placed.path);
  FUZZ_CHECK(platform::placed_in(target, "").path == target.path);
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

void check_filespec_split(std::string_view filespec) {
  const driver::FileSpecParts parts = driver::split_filespec(filespec);
  const std::string prefix = parts.PATHPREFIX();
  FUZZ_CHECK(prefix == parts.drive + parts.directory);
  FUZZ_CHECK(filespec.starts_with(prefix));
  // The drive part is nothing, or ends in the only colon it holds.
  if (!parts.drive.empty()) {
    FUZZ_CHECK(parts.drive.back() == ':');
    FUZZ_CHECK(parts.drive.find(':') == parts.drive.size() - 1);
  }
  if (filespec.find(':') == std::string_view::npos) FUZZ_CHECK(parts.drive.empty());
  // The directory part ends at the last separator after the drive; the name has none.
  const std::string_view after_drive = filespec.substr(parts.drive.size());
  const std::string_view name = filespec.substr(prefix.size());
  FUZZ_CHECK(parts.directory.empty() || is_separator(parts.directory.back()));
  FUZZ_CHECK(name.find_first_of("\\/") == std::string_view::npos);
  FUZZ_CHECK(parts.directory.empty() ==
             (after_drive.find_first_of("\\/") == std::string_view::npos));

  // The lookup sees the same drive and directory: a name listed under the prefix is opened in
  // the directory that was searched.
  const platform::DosPathParts searched = platform::split_dos_path(filespec);
  FUZZ_CHECK(parts.drive.empty() != platform::has_drive_prefix(filespec));
  FUZZ_CHECK(searched.last == name);
  FUZZ_CHECK(searched.has_separator == !parts.directory.empty());
  const platform::DosPathParts opened = platform::split_dos_path(prefix + "LISTED.C");
  FUZZ_CHECK(opened.drive == searched.drive && opened.absolute == searched.absolute);
  FUZZ_CHECK(opened.directories == searched.directories && opened.last == "LISTED.C");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_printer_target(text);
  check_placement(platform::parse_printer_target(text));
  check_placement(platform::parse_output_target(text));
  check_filespec_split(text);
  return 0;
}
