#pragma once

#include <signal.h>
#include <termios.h>

// The one owner of this process's signal actions. An ending signal, one whose default action
// ends the process from outside it (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, ...),
// first gives a raw terminal back as it was, then ends the open jobs (once asked to),
// then does what it did before, which normally ends the process. A signal that was ignored when
// it was first needed stays ignored, so that a run under nohup outlives its terminal. Each action
// is installed only while something needs it, and the one before comes back when nothing does.
namespace posix {

// Makes a write to a pipe or socket whose reader has gone fail with EPIPE instead of ending the
// process with SIGPIPE: a printer or a console that goes away is an error, never a crash.
void ignore_broken_pipes();

// The ending signals: every signal that ends the process by default and is sent to it rather
// than raised by a fault of its own (SIGSEGV and the like), SIGPIPE aside, since it is ignored.
const sigset_t& ending_signal_set();

// From now on every ending signal calls `end_jobs` once the terminal is restored. It must be
// async-signal-safe; it ends the process, or returns, and then the signal has done all it does.
// The first call counts; later ones change nothing.
void end_jobs_with(void (*end_jobs)(int signal_number));

// Puts the terminal on `fd` into `raw`, and keeps `cooked` for the way out: until
// terminal_cooked(), an ending signal restores `cooked` first, a stop (SIGTSTP) hands the terminal
// back cooked and SIGCONT makes it raw again. False when the terminal refused the settings.
bool terminal_raw(int fd, const termios& cooked, const termios& raw);
// Gives the terminal its cooked settings back and drops the actions only it needed.
void terminal_cooked();
// Gives the terminal its cooked settings back if it is raw (at the exit of the process).
void restore_terminal();

}  // namespace posix
