#pragma once

// A new file written beside the file it replaces and put in that file's place only when whole,
// so that a failure, a kill or an ending signal leaves the old file (or none), never half a new
// one. Where the file system allows, the new file has no name at all until it is whole; it is
// then written out to the disk, linked under a work name and renamed over its target, so that it
// has a name for microseconds only before it takes its place. Elsewhere it has a work name from
// the start. Work names follow the one rule of posix/work_name.h, and an ending signal removes
// the one in use (posix/signal_cleanup.h); the work files that runs now gone left beside the
// target are removed first. prnbar-render's files and the printer port's jobs are both written
// so; they differ only in what the file's placement leaves to the run (Job).
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace posix {

class WholeFile {
 public:
  // The rename that puts a whole file in its target's place: the host's own, or in a test one
  // that does more at that moment.
  class Rename {
   public:
    virtual ~Rename() = default;
    // As rename(2): 0, or -1 with errno set.
    virtual int rename(const char* from, const char* to) = 0;
  };
  // The host's own rename(2).
  static Rename& host_rename();

  // The work names of a whole file and their part in the signal cleanup: the file's own by the
  // rule of work_name.h and the marks of signal_cleanup.h, or a test's.
  class Rules {
   public:
    virtual ~Rules() = default;
    // A path for the work file of the try `attempt` (0, 1, ...) in the directory of the target.
    virtual std::string work_path(unsigned attempt) = 0;
    // Holds back, until release(), the signals whose handler removes the marked work file, so
    // that a work file gets or loses its name and its mark in one step.
    virtual void hold() = 0;
    virtual void release() = 0;
    // The work file now has the name `path` / has it no more. Called while held.
    virtual void mark(const std::string& path) = 0;
    virtual void unmark() = 0;
    // The file has taken its target's place. Called while held, right after the rename.
    virtual void placed() { unmark(); }
  };

  // Whose job the file is, which decides what its placement leaves to the run.
  enum class Job {
    // The file is the whole of the process's job (prnbar-render): once it is in place there is
    // nothing left to undo. Made in a process whose signals end no jobs yet, it has them do so
    // from now on, ending the process by the signal itself (SignalEnd::by_signal).
    whole_process,
    // The file is a printer job of a run the caller has started: its rename delivers the job, so
    // a signal from then on waits for the run to end with its own status.
    handed_over,
  };

  enum class Work { unnamed_first, named };
  // What stopped the file on its way into place.
  enum class Step { none, naming, closing, renaming };
  struct Failure {
    Step step = Step::none;
    int error = 0;  // the host error; EEXIST when no free work name was found
  };

  // Removes from the directory of `target` the work files of runs now gone (once in a process
  // for each directory), then opens the new file for `target`, for `job`, with the permission bits
  // `mode`, or the usual ones of a new file (0666 less the umask) when none; `rename` puts it in
  // place and must outlive the file.
  WholeFile(std::string target, Job job, std::optional<mode_t> mode = std::nullopt,
            Work work = Work::unnamed_first, Rename& rename = host_rename());
  // The same with the work names and marks of `rules`, which must outlive the file, and no sweep
  // of the directory.
  WholeFile(std::string target, Rules& rules, std::optional<mode_t> mode = std::nullopt,
            Work work = Work::unnamed_first, Rename& rename = host_rename());
  // Abandons a file that was never put in place.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // The new file, open for writing; -1 when it could not be made (see open_error()).
  int fd() const { return fd_; }
  // The host error that kept the file from being made (EEXIST: no free work name), or 0.
  int open_error() const { return open_error_; }

  // The file now holds `size` bytes, written by the caller. What lies a few megabytes behind
  // that is handed to the disk as the writing goes on, so that put_in_place() finds little left
  // to wait for.
  void written(std::uint64_t size);
  // Writes the file out to the disk, names it if it has no name yet, closes it and renames it
  // over the target. A failure leaves the work file until abandon() or the end of the object.
  Failure put_in_place();
  // Closes the file, if still open, and removes its work name, if it has one.
  void abandon();

 private:
  void open(std::optional<mode_t> mode, Work work);
  bool open_unnamed();
  void open_named();
  int name_unnamed();

  std::string target_;
  std::unique_ptr<Rules> own_rules_;  // the file's own, unless it was given others
  Rules& rules_;
  Rename& rename_;
  std::string work_;  // the work file's path, while it has one
  int fd_ = -1;
  std::uint64_t handed_to_disk_ = 0;  // the bytes whose writing out has been started
  int open_error_ = 0;
};

}  // namespace posix
