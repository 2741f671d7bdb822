#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The paper of a PDF drawn from the job: the one a pdf: target names, or the machine's default.
enum class PdfPaper { machine_default, letter, a4 };

// Where the printer port LPT1 goes on this host, set outside the program by the environment
// variable PRNBAR_LPT1, as a DOS printer redirection would be, or chosen for one run.
struct PrinterTarget {
  enum class Kind {
    file,     // a host path: an ordinary file, a device node or a FIFO
    command,  // "|COMMAND": the standard input of COMMAND, run by /bin/sh -c
    socket,   // "socket://HOST[:PORT]": a raw TCP connection to a network printer
    pdf,      // "pdf:[a4:|letter:]PATH": a PDF drawn from the job by our own renderer
    queue,    // a CUPS queue: the job drawn as a PDF by our own renderer and handed to lp
  };
  Kind kind = Kind::file;
  std::string path;  // kind file: the host path ("LPT1" in the current directory by default);
                     // kind pdf: the PDF's path
  // kind file: whether a symbolic link at `path` is followed. A path in PRNBAR_LPT1 is the user's
  // choice and is followed (and a device there is opened); whatever is planted as the default
  // LPT1 (a link, a FIFO, a device node) is replaced, never followed or opened.
  bool follow_links = true;
  // kind file or pdf: the path was "-", this process's standard output, written as it comes.
  bool standard_output = false;
  std::string command;  // kind command
  std::string host;     // kind socket
  std::uint16_t port = default_port;
  // kind socket: false when HOST is empty or PORT is not a number from 1 to 65535
  bool port_valid = true;
  PdfPaper paper = PdfPaper::machine_default;  // kind pdf
  std::string queue;                           // kind queue: the destination that `lp -d` names
  int copies = 1;                              // kind queue: `lp -n`
  std::vector<std::string> queue_options;      // kind queue: each handed to lp as `-o KEY=VALUE`

  static constexpr std::uint16_t default_port = 9100;
};

inline constexpr std::string_view printer_target_variable = "PRNBAR_LPT1";

// Reads a setting of PRNBAR_LPT1; an empty setting gives the file LPT1 in the current directory,
// and "-" (also as the path of pdf:) standard output.
PrinterTarget parse_printer_target(std::string_view setting);

// A target given for one run: every form of PRNBAR_LPT1, and a host path whose name ends in
// ".pdf", in any case, is a PDF at that path.
PrinterTarget parse_output_target(std::string_view setting);
// The CUPS queue `queue` as a target, printing `copies` copies with `options` for `lp -o`.
PrinterTarget queue_target(std::string_view queue, int copies = 1,
                           std::vector<std::string> options = {});

// The target that PRNBAR_LPT1 names now.
PrinterTarget environment_printer_target();

// `target` as the machine whose current directory is `directory` reaches it: the relative path
// of a file or a PDF (the default LPT1, or one the user named) is taken from that directory, not
// from the process's own. Left as it is when `directory` is empty (the host could not name it)
// and for standard output.
PrinterTarget placed_in(PrinterTarget target, const std::string& directory);

}  // namespace platform
