#pragma once

// The one file that an ending signal (SIGINT, SIGTERM, SIGHUP) removes before it ends the
// process, for a program that has no signal owner of its own: a whole file's work name, so that
// a run ended by a signal leaves no work file behind. The handlers are installed with the first
// mark or the first whole file's rules, once, and only for the signals that are not ignored, so
// that a run under nohup still outlives its terminal; a signal, once the file is removed, ends the
// process as it would have. One file is marked at a time: a new mark replaces the one before.
#include <signal.h>

#include <optional>
#include <string>

#include "posix/whole_file.h"

namespace posix {

// Holds the ending signals back for the object's life, so that a file's name and its mark change
// as one step.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_;
};

// An ending signal removes the file at `path` from now on, until clear() or the next mark. A
// path too long for the host to have made is not marked.
void remove_on_ending_signal(const std::string& path);
// An ending signal removes no file.
void clear_ending_signal_removal();

// The work names (posix/work_name.h) and signal marks of a whole file for `target` under the
// cleanup above. Its handlers are in place from the moment it is made.
class SignalCleanedWork final : public WorkFileRules {
 public:
  explicit SignalCleanedWork(std::string target);

  std::string work_path(unsigned attempt) override;
  void hold() override { held_.emplace(); }
  void release() override { held_.reset(); }
  void mark(const std::string& path) override { remove_on_ending_signal(path); }
  void unmark() override { clear_ending_signal_removal(); }

 private:
  std::string target_;
  std::optional<HeldSignals> held_;
};

}  // namespace posix
