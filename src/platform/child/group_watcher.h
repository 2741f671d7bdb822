#pragma once

#include <sys/types.h>

// A process that ends a printer command's process group should this program die, even by
// SIGKILL or a crash, before it has handed the command its whole input: the command would
// otherwise see the end of its input and take the part it has for the whole job. The watcher
// leads the group that the command joins, and holds a copy of the writing end of the command's
// input, so that the command sees no end of it until the watcher has let go or ended the group.
namespace platform {

class GroupWatcher {
 public:
  // Starts the watcher over `input_writer`, the end of the command's input pipe that this
  // program writes; group() is -1 when it cannot start.
  explicit GroupWatcher(int input_writer);
  // Lets go, as release() does.
  ~GroupWatcher();
  GroupWatcher(const GroupWatcher&) = delete;
  GroupWatcher& operator=(const GroupWatcher&) = delete;

  // The process group for the command to join: the watcher's own.
  pid_t group() const { return pid_; }
  // The program hands the command the end of its input itself, or no longer needs the watch:
  // the watcher closes its copy and ends, and is reaped. A watcher already ended with the group
  // is only reaped.
  void release();

 private:
  pid_t pid_ = -1;
  int life_ = -1;  // this program's end of a channel whose end tells the watcher that it died
  void* stack_ = nullptr;  // the watcher's own stack, where it runs in this program's memory
};

}  // namespace platform
