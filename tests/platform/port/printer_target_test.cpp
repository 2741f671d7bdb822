/*
 * Checks how a printer setting string becomes a PrinterTarget, and how that target is then tied to
 * a directory. Rows of settings go through parse_printer_target, and the fields that come back are
 * compared with the row. The dash cases go through parse_output_target as well, and the directory
 * cases pass the parsed target on to placed_in. Failure messages carry the setting, since the rows
 * share the same assertions.
 */
#include "platform/port/printer_target.h"

#include <gtest/gtest.h>

namespace {

using Kind = platform::PrinterTarget::Kind;

TEST(PrinterTarget, Settings) {
  struct Case {
    const char* setting;
    Kind kind;
    const char* text;  // path, command or host
    // Compared for socket rows only; the 9100 in file and command rows is filler.
    int port;
    bool port_valid;
  };
  const Case table[] = {
      {"", Kind::file, "LPT1", 9100, true},
      {"/dev/usb/lp0", Kind::file, "/dev/usb/lp0", 9100, true},
      {"out/stream.pcl", Kind::file, "out/stream.pcl", 9100, true},
      {"|lp -o raw", Kind::command, "lp -o raw", 9100, true},
      {"socket://printer", Kind::socket, "printer", 9100, true},
      {"socket://printer:9101", Kind::socket, "printer", 9101, true},
      {"socket://127.0.0.1:515/", Kind::socket, "127.0.0.1", 515, true},
      {"socket://[::1]:9102", Kind::socket, "::1", 9102, true},
      {"socket://printer:http", Kind::socket, "printer", 0, false},
      {"socket://printer:70000", Kind::socket, "printer", 0, false},
      {"socket://:9100", Kind::socket, "", 9100, false},
  };
  for (const Case& c : table) {
    const platform::PrinterTarget target = platform::parse_printer_target(c.setting);
    EXPECT_EQ(target.kind, c.kind) << c.setting;
    // Picked by the expected kind, so a setting parsed as the wrong kind usually fails here too.
    const std::string& text = c.kind == Kind::file      ? target.path
                              : c.kind == Kind::command ? target.command
                                                        : target.host;
    EXPECT_EQ(text, c.text) << c.setting;
    if (c.kind == Kind::socket) {
      EXPECT_EQ(target.port, c.port) << c.setting;
      EXPECT_EQ(target.port_valid, c.port_valid) << c.setting;
    }
  }
}

// The dash counts only when it is the whole path left after any "pdf:" and paper prefix:
// "pdf:a4:-" leaves "-", while "./-" names a file called "-".
TEST(PrinterTarget, ADashIsStandardOutputAsAFileOrAPdf) {
  struct Case {
    const char* setting;
    Kind kind;
    bool standard_output;
  };
  const Case table[] = {
      {"-", Kind::file, true},       {"pdf:-", Kind::pdf, true},
      {"pdf:a4:-", Kind::pdf, true}, {"pdf:letter:-", Kind::pdf, true},
      {"./-", Kind::file, false},    {"pdf:./-", Kind::pdf, false},
      {"--", Kind::file, false},     {"|-", Kind::command, false},
      {"", Kind::file, false},
  };
  for (const Case& c : table) {
    // Both parsers must give the same answer for these settings.
    for (const bool for_one_run : {false, true}) {
      const platform::PrinterTarget target = for_one_run
                                                 ? platform::parse_output_target(c.setting)
                                                 : platform::parse_printer_target(c.setting);
      EXPECT_EQ(target.kind, c.kind) << c.setting;
      EXPECT_EQ(target.standard_output, c.standard_output) << c.setting;
    }
  }
}

// A relative file or PDF is taken from the machine's current directory; everything else, and a
// target whose directory the host could not name, is as it was given.
TEST(PrinterTarget, ARelativePathIsPlacedInTheMachinesDirectory) {
  struct Case {
    const char* setting;
    const char* directory;
    // The join is textual: "../up.pcl" in "/home/ann/src/" gains no second slash and keeps its
    // "..", since folding it could name another file when src is a symbolic link. The empty path
    // of "pdf:" stays empty instead of becoming the directory itself.
    const char* path;
  };
  const Case table[] = {
      {"", "/home/ann/src", "/home/ann/src/LPT1"},
      {"out/stream.pcl", "/home/ann/src", "/home/ann/src/out/stream.pcl"},
      {"./stream.pcl", "/", "/./stream.pcl"},
      {"../up.pcl", "/home/ann/src/", "/home/ann/src/../up.pcl"},
      {"pdf:listing.pdf", "/home/ann", "/home/ann/listing.pdf"},
      {"pdf:a4:listing.pdf", "/home/ann", "/home/ann/listing.pdf"},
      {"/dev/usb/lp0", "/home/ann", "/dev/usb/lp0"},
      {"pdf:/tmp/listing.pdf", "/home/ann", "/tmp/listing.pdf"},
      {"-", "/home/ann", "-"},
      {"pdf:-", "/home/ann", "-"},
      {"pdf:", "/home/ann", ""},
      {"", "", "LPT1"},
      {"out.pcl", "", "out.pcl"},
  };
  for (const Case& c : table) {
    const platform::PrinterTarget given = platform::parse_printer_target(c.setting);
    const platform::PrinterTarget placed = platform::placed_in(given, c.directory);
    EXPECT_EQ(placed.path, c.path) << c.setting << " in " << c.directory;
    // Placing may change the path alone; the other fields must come through as parsed.
    EXPECT_EQ(placed.kind, given.kind) << c.setting;
    EXPECT_EQ(placed.follow_links, given.follow_links) << c.setting;
    EXPECT_EQ(placed.standard_output, given.standard_output) << c.setting;
    EXPECT_EQ(placed.paper, given.paper) << c.setting;
  }
  // These kinds name no file, so even an absolute directory must leave their strings untouched.
  for (const char* setting : {"|lp -o raw", "socket://printer:9101"}) {
    const platform::PrinterTarget given = platform::parse_printer_target(setting);
    const platform::PrinterTarget placed = platform::placed_in(given, "/home/ann");
    EXPECT_EQ(placed.path, given.path) << setting;
    EXPECT_EQ(placed.command, given.command) << setting;
    EXPECT_EQ(placed.host, given.host) << setting;
  }
}

}  // namespace
