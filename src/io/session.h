#pragma once

#include "io/channels/channel_table.h"
#include "io/console/console_screen.h"
#include "io/texts/date_text.h"

namespace platform {
class Clock;
class Terminal;
}  // namespace platform

// What io keeps for one run of the program: the open channels, the console's record of the
// screen and the date text of the page headers. A session is made for a run and dropped with it;
// dropping it closes what it left open, so nothing outlives the run. The newest session that
// lives is the one the channel and console functions work on.
namespace io {

class Session {
 public:
  // A session on `terminal` and `clock`.
  Session(platform::Terminal& terminal, platform::Clock& clock);
  // A session on `terminal` and the clock in force at each use.
  explicit Session(platform::Terminal& terminal);
  // A session on the terminal and the clock in force at each use.
  Session();
  // Closes every channel still open, quietly: a failure then has no one to be reported to.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::Terminal& terminal() const;
  platform::Clock& clock() const;

  ChannelTable channels;
  ConsoleScreen screen;
  DateText date;

 private:
  platform::Terminal* terminal_ = nullptr;  // null: the one in force
  platform::Clock* clock_ = nullptr;
  Session* previous_;
};

// The session in use: the newest that lives, else the process's own.
Session& session();

}  // namespace io
