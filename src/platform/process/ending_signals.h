#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

// A terminating signal (SIGINT, SIGTERM, SIGHUP) while a printer job is open ends that job as
// failed, so that no part of it passes for a whole job: a printer command is stopped before its
// input closes, a network printer's connection is reset, a file job's new file is removed.
namespace platform {

// Makes those signals end the program with exit status 128 + the signal, after ending every
// marked job. A signal that is ignored stays ignored. Installing again changes nothing.
void end_jobs_on_signals();

// What a terminating signal must do to one open job. Each mark lasts until `clear` or the end of
// the object; a mark set while the signals are held takes effect at once with the change it marks.
class SignalCleanup {
 public:
  SignalCleanup() = default;
  ~SignalCleanup() { clear(); }
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // Kills the process group `group` (its leader is the printer command) and reaps the leader.
  void stop_group(pid_t group);
  // Closes the socket `fd` with a reset instead of an orderly end of the stream.
  void reset_socket(int fd);
  // Removes the host file `path`.
  void remove_file(const std::string& path);
  // The job has reached its target (its file renamed into place, its command's input closed):
  // until `clear`, a terminating signal neither undoes it nor ends the program, which finishes
  // the job's close (within the stall limit) and goes on with the job's outcome. Replaces the
  // marks above; called while the signals are held, in the step that hands the job over.
  void handed_over();
  void clear();

 private:
  int slot();

  int slot_ = -1;
};

// Holds the terminating signals back for the object's life, so that a step of a job and the
// change of its cleanup mark happen as one.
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

}  // namespace platform
