#pragma once

#include "io/channels/channel_table.h"
#include "io/console/job_progress.h"
#include "io/texts/date_text.h"
#include "platform/terminal/terminal.h"

namespace platform {
class Clock;
class HostFiles;
class Machine;
}  // namespace platform

// What io keeps for one run of the program: the open channels, the console's record of the
// screen, the date text of the page headers and the job's progress. A session is made for a run and
// dropped with it; dropping it closes what it left open, so nothing outlives the run. The channel
// and console functions are handed the session they work on.
namespace io {

// What the console knows of its screen: the cursor column, and whether standard output is a
// screen and how wide, asked of the terminal once, at the first write.
struct ConsoleScreen {
  int column = 1;
  bool asked = false;  // the two below are known
  bool is_terminal = false;
  int width = platform::default_terminal_width;
};

class Session {
 public:
  // A session on `machine`: its host files, terminal and clock, as they stand at each use.
  explicit Session(platform::Machine& machine);
  // Closes every channel still open, quietly: a failure then has no one to be reported to.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  platform::HostFiles& files() const;
  platform::Terminal& terminal() const;
  platform::Clock& clock() const;

  ChannelTable channels;
  ConsoleScreen screen;
  DateText date;
  JobProgress progress;

 private:
  platform::Machine& machine_;
};

}  // namespace io
