#include "posix/signal_owner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "platform/terminal/terminal.h"
#include "posix/signal_cleanup.h"
#include "support/terminal/terminal_pty.h"

// The owner installs an action only while the jobs or the raw terminal need it, and the action
// before it comes back when neither does.
namespace {

// One letter for each of SIGINT, SIGQUIT, SIGTSTP and SIGCONT: "o" for the owner's, "d" for the
// default, "i" for ignored.
std::string actions() {
  std::string letters;
  for (const int number : {SIGINT, SIGQUIT, SIGTSTP, SIGCONT}) {
    struct sigaction current {};
    sigaction(number, nullptr, &current);
    letters += current.sa_handler == SIG_DFL ? 'd' : current.sa_handler == SIG_IGN ? 'i' : 'o';
  }
  return letters;
}

// The actions before, during and after a keyboard session in raw mode, in a child on a terminal.
std::string actions_around_session(bool jobs, bool quit_ignored) {
  support::PtyChild child(80, [jobs, quit_ignored] {
    if (quit_ignored) signal(SIGQUIT, SIG_IGN);
    if (jobs) posix::end_jobs_on_signals();
    std::string seen = actions();
    {
      platform::KeyboardSession keyboard(platform::host_terminal());
      seen += " " + actions();
    }
    return seen + " " + actions();
  });
  return child.started() ? child.answer() : "no child";
}

TEST(SignalOwner, AnActionLastsWhileSomethingNeedsIt) {
  EXPECT_EQ(actions_around_session(false, false), "dddd oooo dddd");
  EXPECT_EQ(actions_around_session(true, false), "oodd oooo oodd");
  EXPECT_EQ(actions_around_session(true, true), "oidd oioo oidd");
}

}  // namespace
