/*
 * Runs cupsd as a child process on a configuration written into a temporary folder, and points the
 * CUPS commands at its socket. start() writes the configuration, forks the scheduler and tries the
 * socket until a connection succeeds; only then is there something for command() to talk to. The
 * process id is the shared state: it is above zero just while a child remains to be reaped, and
 * stop(), which the destructor calls, relies on that. When start() fails, the reason is kept as
 * text, with the logs added where they can help.
 */
#include "support/runs/private_cups.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace support {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

// At this interval start() tries the socket about 300 times in its 15 s, and stop() checks about
// 100 times before it turns to SIGKILL.
constexpr auto poll_interval = std::chrono::milliseconds(50);
constexpr int stop_seconds = 5;

// A file that can't be opened reads as empty, so a log the scheduler has not yet written adds
// nothing to a message.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

std::string cups_tool(const std::string& name) {
  std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
  folders += ":/usr/sbin:/sbin:/usr/bin";
  std::istringstream list(folders);
  for (std::string folder; std::getline(list, folder, ':');) {
    // An empty entry would make the candidate a path relative to the working directory. One arises
    // even when PATH is unset, since the list then starts with a colon.
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

PrivateCups::PrivateCups() : socket_(dir_.path() / "cups.sock") {
  // Run as root, the scheduler hands a job's file to the backend as its unprivileged user, which
  // must be able to pass through the folder.
  ::chmod(dir_.path().c_str(), 0711);
}

PrivateCups::~PrivateCups() { stop(); }

void PrivateCups::write_configuration() const {
  const fs::path& root = dir_.path();
  for (const char* folder : {"etc", "spool/tmp", "cache", "state", "log"})
    fs::create_directories(root / folder);
  // Only the Unix socket; anyone who reaches it may do anything, as on a single-user machine.
  std::ofstream(root / "etc/cupsd.conf")
      << "Listen " << socket_.string() << "\n"
      << "LogLevel info\n"
         // Each page line names its job's copies and pages a sheet.
         "PageLogFormat %p %j %P %C copies=%{copies} number-up=%{number-up}\n"
         "Browsing No\n"
         "BrowseLocalProtocols none\n"
         "DefaultAuthType None\n"
         "WebInterface No\n"
         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
         "    Allow all\n  </Limit>\n</Policy>\n";
  // Every file the scheduler writes goes below the folder; the programs and data stay the system's.
  std::ofstream files(root / "etc/cups-files.conf");
  files << "ServerRoot " << (root / "etc").string() << "\n"
        << "RequestRoot " << (root / "spool").string() << "\n"
        << "TempDir " << (root / "spool/tmp").string() << "\n"
        << "CacheDir " << (root / "cache").string() << "\n"
        << "StateDir " << (root / "state").string() << "\n"
        << "Printcap " << (root / "state/printcap").string() << "\n"
        << "ErrorLog " << (root / "log/error_log").string() << "\n"
        << "AccessLog " << (root / "log/access_log").string() << "\n"
        << "PageLog " << (root / "log/page_log").string() << "\n";
}

// A refused connection and a socket file that is not there yet both give false, which start()
// takes as a reason to try again.
bool PrivateCups::answers() const {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure starts zeroed and its last byte is never written, so the path stays terminated.
  socket_.string().copy(address.sun_path, sizeof address.sun_path - 1);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

bool PrivateCups::start() {
  const std::string cupsd = cups_tool("cupsd");
  if (cupsd.empty()) {
    problem_ = "cupsd is not installed (scripts/setup.sh installs cups)";
    return false;
  }
  // The terminating zero needs a byte too: where sun_path holds 108 bytes, as on Linux, a path of
  // 107 passes and one of 108 is refused.
  if (socket_.string().size() >= sizeof(sockaddr_un{}.sun_path)) {
    problem_ = "the temporary folder's path is too long for a Unix socket: " + socket_.string();
    return false;
  }
  // This must come before the fork: it also creates the log folder, in which the child opens
  // cupsd.out.
  write_configuration();
  const std::string output = (dir_.path() / "log/cupsd.out").string();
  const std::string conf = (dir_.path() / "etc/cupsd.conf").string();
  const std::string files = (dir_.path() / "etc/cups-files.conf").string();
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // The scheduler dies with the test process, even when that one is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the parent died before prctl took effect, no signal would ever come; a changed parent id
    // reveals that case.
    if (::getppid() != parent) _exit(126);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
    // Reached only when execl fails; the parent then finds the child ended and reports it as an
    // exit at start.
    _exit(127);
  }
  if (pid_ < 0) {
    problem_ = "fork failed";
    return false;
  }
  const auto deadline = steady_clock::now() + std::chrono::seconds(start_seconds);
  while (steady_clock::now() < deadline) {
    if (answers()) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped, so its id must be forgotten: stop() could otherwise signal an
      // unrelated process that was given the same number.
      pid_ = -1;
      problem_ = "cupsd exited at start: " + read_file(output) + error_log();
      return false;
    }
    std::this_thread::sleep_for(poll_interval);
  }
  // The id is kept here, so the scheduler that was too slow is still ended by stop().
  problem_ = "cupsd did not answer on " + socket_.string() + " in time: " + error_log();
  return false;
}

void PrivateCups::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = steady_clock::now() + std::chrono::seconds(stop_seconds);
  int status = 0;
  // Zero means the child still runs; its id means it has ended and is reaped by this same call.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(poll_interval);
  }
  pid_ = -1;
}

ProgramResult PrivateCups::command(const std::string& tool,
                                   const std::vector<std::string>& arguments) const {
  ProgramRun run(dir_.path(), arguments);
  // For a tool that is not installed this path is empty, execv fails in the child and the result's
  // status is 127.
  run.program = cups_tool(tool);
  run.environment["CUPS_SERVER"] = server();
  run.timeout_seconds = 20;
  return run_prnbar(run);
}

std::string PrivateCups::error_log() const { return read_file(dir_.path() / "log/error_log"); }

std::string PrivateCups::page_log() const { return read_file(dir_.path() / "log/page_log"); }

}  // namespace support
