// -P QUEUE: the job is spooled in a file with no name and, at the close, drawn into a PDF by our
// own renderer and handed to `lp -d QUEUE` (lp as found on PATH) on its standard input. The
// queue's own filters then make the PDF fit whatever printer the queue drives. lp's request id
// stays off the console; a drawing that fails, or an lp that fails (no such queue, a queue that
// rejects jobs), is a printer that fails. The job is delivered once lp has queued it; a job that
// lp queued and the run then abandons is cancelled, so that nothing of it is printed.
#include "platform/port/targets/queue_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/child/child_process.h"
#include "platform/files/open_file.h"
#include "platform/port/pdf_drawing.h"
#include "platform/port/whole_file_job.h"
#include "posix/retry.h"
#include "posix/signal_cleanup.h"

namespace platform {
namespace {

// How long the cancel of an abandoned job may take at most.
constexpr std::chrono::milliseconds cancel_limit{10'000};

// The request id in what lp said ("request id is listing-7 (1 file(s))", in any language): its
// first word that is a destination's name, a hyphen and a number; empty when there is none.
std::string request_id(std::string_view answer) {
  constexpr std::string_view blanks = " \t\r\n";
  for (std::size_t at = answer.find_first_not_of(blanks); at != std::string_view::npos;
       at = answer.find_first_not_of(blanks, at)) {
    const std::size_t end = std::min(answer.find_first_of(blanks, at), answer.size());
    const std::string_view word = answer.substr(at, end - at);
    const std::size_t hyphen = word.rfind('-');
    if (hyphen != std::string_view::npos && hyphen > 0 && hyphen + 1 < word.size() &&
        word.find_first_not_of("0123456789", hyphen + 1) == std::string_view::npos)
      return std::string(word);
    at = end;
  }
  return {};
}

// What lp wrote into the file `fd`, from its start, up to a few lines.
std::string answer_in(int fd) {
  char text[4096];
  const ssize_t got = ::pread(fd, text, sizeof text, 0);
  return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
}

class QueueEnding final : public PortEnding {
 public:
  QueueEnding(const PrinterTarget& target, std::string title, std::chrono::milliseconds stall_limit)
      : target_(target), title_(std::move(title)), stall_limit_(stall_limit) {}

  FileFailure deliver(int spool) override {
    const int pdf = open_nameless_file(temporary_directory());
    if (pdf < 0) {
      const FileFailure failure = failure_of_create(errno);
      ::close(spool);
      return failure;
    }
    FileFailure failure = draw_pdf(spool, pdf, PdfPaper::machine_default, title_, stall_limit_);
    ::close(spool);
    if (failure == FileFailure::none) failure = hand_to_lp(pdf);
    ::close(pdf);
    return failure;
  }

  // Nothing reached the queue yet: the spool goes, and the job with it.
  FileFailure abandon(int spool, FileFailure) override {
    ::close(spool);
    return FileFailure::none;
  }

 private:
  FileFailure hand_to_lp(int pdf) {
    if (::lseek(pdf, 0, SEEK_SET) != 0) return failure_of_host_error(errno);
    const int answer =
        open_nameless_file(temporary_directory());  // lp's request id, off the console
    if (answer < 0) return failure_of_create(errno);
    const FileFailure failure = queue_job(pdf, answer);
    ::close(answer);
    return failure;
  }

  // Runs lp on the PDF `pdf`, its standard output into `answer`. An ending signal meanwhile waits
  // for lp to end (within its grace), so that the job lp may have queued is known and cancelled.
  FileFailure queue_job(int pdf, int answer) {
    // An argv, never a shell's line: no title or option value can change the command.
    std::vector<std::string> arguments = {"lp", "-d", target_.queue};
    if (!title_.empty()) arguments.insert(arguments.end(), {"-t", title_});
    if (target_.copies != 1)
      arguments.insert(arguments.end(), {"-n", std::to_string(target_.copies)});
    for (const std::string& option : target_.queue_options)
      arguments.insert(arguments.end(), {"-o", option});
    const std::unique_ptr<ChildProcess> lp = ChildProcess::start(
        "lp", arguments,
        {.stdin_fd = pdf, .stdout_fd = answer, .search_path = true, .holds_back_signals = true});
    if (!lp) {
      failure_of_host_error(errno);
      name_host_reason("lp -d " + target_.queue);
      return FileFailure::command_failed;
    }
    const ChildProcess::End end = lp->wait(stall_limit_, pdf, answer);
    {
      posix::HeldSignals held;  // lp's end and the job's delivery as one step
      if (end == ChildProcess::End::exited_zero && posix::held_back_signal() == 0) {
        posix::job_delivered();
        return FileFailure::none;
      }
    }
    const int signal_number = posix::take_held_back_signal();
    if (lp->running()) lp->stop_group();
    cancel(request_id(answer_in(answer)));
    if (signal_number != 0) posix::end_run_for_signal(signal_number);
    switch (end) {
      case ChildProcess::End::stalled:
        keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit_));
        break;
      case ChildProcess::End::failed:
        keep_host_reason(FileFailure::command_failed, {}, lp->exit_reason());
        break;
      default: break;
    }
    name_host_reason("lp -d " + target_.queue);
    return FileFailure::command_failed;
  }

  // Cancels the queued job `id`, if any, with the `cancel` found on PATH.
  void cancel(const std::string& id) const {
    if (id.empty()) return;
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const std::unique_ptr<ChildProcess> cancel =
        ChildProcess::start("cancel", {"cancel", id}, {.stdin_fd = nothing, .search_path = true});
    if (nothing >= 0) ::close(nothing);
    if (cancel) cancel->wait(std::min(stall_limit_, cancel_limit));
  }

  PrinterTarget target_;
  std::string title_;
  std::chrono::milliseconds stall_limit_;
};

// The destination in lpstat's "system default destination: NAME"; nothing for its "no system
// default destination" or anything else without a name after a colon.
std::optional<std::string> destination_in(std::string_view answer) {
  answer = answer.substr(0, answer.find('\n'));
  const std::size_t colon = answer.rfind(": ");
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view name = answer.substr(colon + 2);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.remove_suffix(1);
  if (name.empty() || name.find(' ') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

// lpstat's answer, or nothing when it cannot be run or fails.
std::optional<std::string> ask_lpstat() {
  const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const char* directory = std::getenv("TMPDIR");
  const int output = open_nameless_file(directory && *directory ? directory : "/tmp");
  std::optional<std::string> answer;
  if (input >= 0 && output >= 0 &&
      run_job_child("lpstat", {"lpstat", "-d"}, input, output, default_write_stall_limit, true) &&
      ::lseek(output, 0, SEEK_SET) == 0) {
    std::string text;
    char block[512];
    for (ssize_t got;
         (got = posix::retry_after_signal(-1, ::read, output, block, sizeof block)) > 0;)
      text.append(block, static_cast<std::size_t>(got));
    answer = std::move(text);
  }
  if (input >= 0) ::close(input);
  if (output >= 0) ::close(output);
  return answer;
}

}  // namespace

PortOpening open_port_queue(const PrinterTarget& target, std::string_view title,
                            std::chrono::milliseconds stall_limit) {
  const int spool = open_nameless_file(temporary_directory());
  if (spool < 0) return {nullptr, failure_of_create(errno)};
  auto ending = std::make_unique<QueueEnding>(target, std::string(title), stall_limit);
  return {std::make_unique<OpenFile>(spool, OpenFile::Use::writing, std::move(ending), stall_limit),
          FileFailure::none};
}

std::optional<std::string> default_queue() {
  if (const char* printer = std::getenv("PRINTER")) {
    if (*printer) return std::string(printer);
    // An empty PRINTER names no queue, but lpstat would take it for one that does not exist.
    ::unsetenv("PRINTER");
  }
  const std::optional<std::string> answer = ask_lpstat();
  return answer ? destination_in(*answer) : std::nullopt;
}

}  // namespace platform
