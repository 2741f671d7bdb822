#pragma once

// An output file of prnbar-render that appears whole or not at all. It is written as an unnamed
// file in the directory of its place and given its name there when whole, so that a run that
// fails, is killed or is ended by a signal leaves the old file (or none), never half a new one,
// and the name may be as long as the file system allows. Where the file system has no unnamed
// files, it is written under a short work name beside its place instead, which SIGINT, SIGTERM
// and SIGHUP remove before they end the run (one such file at a time). "-" is standard output,
// written as it comes; whoever reads it learns from the exit status whether it is whole.
#include <cstddef>
#include <string>
#include <vector>

namespace render {

class ReplacedFile {
 public:
  enum class Work { unnamed_first, named };

  explicit ReplacedFile(std::string path, Work work = Work::unnamed_first);
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  bool write(const unsigned char* bytes, std::size_t size);
  // Writes out the rest and puts the file in its place; false (see failure()) when it cannot.
  bool commit();
  // "PATH: reason" for the first thing that went wrong.
  std::string failure() const;

 private:
  bool flush();
  bool open_unnamed();
  bool open_named();
  bool put_in_place();
  void fail_with(int error);

  std::string path_;
  std::string name_;       // the last part of the path: the name in its directory
  std::string work_name_;  // the named work file, while there is one
  int directory_ = -1;
  int fd_ = -1;
  int error_ = 0;
  bool unnamed_ = false;
  bool committed_ = false;
  std::vector<unsigned char> buffer_;
};

}  // namespace render
