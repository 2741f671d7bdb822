#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>

// An ending signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, ...: see signal_owner.h) while a
// job is open ends that job as failed, so that no part of it passes for a whole job: a printer
// command is stopped before its input closes, a network printer's connection is reset, a new
// file is removed before it has its place; the program then exits with status 128 + the signal,
// or is ended by the signal itself (SignalEnd). Once the job is handed over there is nothing left
// to undo: the signal is held back, and the run finishes the job's close and ends with the job's
// own status. A second ending signal, or the first once it has waited `ending_signal_grace` in
// the close, ends the run at once, leaving the printer with what it has taken.
namespace posix {

// How long a signal held back after the hand-over waits for the job's close.
inline constexpr std::chrono::milliseconds ending_signal_grace{2000};

// How the process ends once an ending signal has ended its jobs.
enum class SignalEnd {
  exit_status,  // it exits with status 128 + the signal
  by_signal,    // the signal ends it, as it would have had nothing been open
};

// Makes the ending signals end the jobs as above, and then the process as `end` says. Starts a
// run: a signal held back, or a job handed over, by an earlier run in this process counts no more.
// A signal that is ignored stays ignored.
void end_jobs_on_signals(SignalEnd end = SignalEnd::exit_status);

// Whether a run in this process has made the ending signals end its jobs (end_jobs_on_signals).
bool jobs_end_on_signals();

// The ending signal the run holds back; 0 for none.
int held_back_signal();
// Whether the signal held back has waited `ending_signal_grace`.
bool held_back_signal_overdue();
// The signal held back, which the caller now acts on: the next one is held back afresh (with its
// own grace) while a job still holds signals back. 0 for none.
int take_held_back_signal();
// Ends the run for `signal_number` as that signal itself would have: every job not handed over
// is ended as failed, and the process ends as end_jobs_on_signals was told.
[[noreturn]] void end_run_for_signal(int signal_number);
// Marks the job delivered in a step that holds the signals (HeldSignals): its close has ended
// with the job at its target, so a signal from now on lets the run end with its own status.
void job_delivered();

// What an ending signal must do to one open job. Each mark lasts until `clear` or the end of
// the object; a mark set while the signals are held takes effect at once with the change it marks.
class SignalCleanup {
 public:
  SignalCleanup() = default;
  ~SignalCleanup() { clear(); }
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // Kills the process group `group` (the printer command and what it started) and reaps its
  // leader; -1 forgets a group that is gone.
  void stop_group(pid_t group);
  // Closes the socket `fd` with a reset instead of an orderly end of the stream.
  void reset_socket(int fd);
  // Removes the host file `path`.
  void remove_file(const std::string& path);
  // While the job's step runs, an ending signal is held back for the step to act on
  // (held_back_signal), since ending the job takes more than the signal's handler may do (a job
  // a print queue has taken is cancelled); a second one ends the run at once, as marked above.
  void hold_back();
  // The job has reached its target (its file renamed into place, its command's input closed):
  // an ending signal is held back, and the run finishes the job's close (within the stall limit)
  // and goes on with the job's outcome, also once `clear` has ended the close. Replaces the marks
  // above; called while the signals are held, in the step that hands the job over.
  void handed_over();
  void clear();

 private:
  int slot();

  int slot_ = -1;
};

// Holds the ending signals back for the object's life, so that a step of a job and the change
// of its cleanup mark happen as one.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // The signal mask before the hold, for a process started meanwhile.
  const sigset_t& previous() const { return previous_; }

 private:
  sigset_t previous_;
};

}  // namespace posix
