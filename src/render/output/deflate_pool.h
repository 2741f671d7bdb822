#pragma once

// Streams made and compressed on helper threads while the pages after them are read. Jobs come
// back in the order they were given, and a job that is done at once (an object made by the
// caller itself) queues behind those given before it, so everything comes back in the order it
// was made whatever the threads' timing: two runs on the same input write the same bytes. Only
// a few jobs are in flight at once, so the memory stays flat however long the document.
#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace render {

// `data` compressed in the zlib format into `compressed`; false when zlib failed.
bool deflate_into(z_stream& zlib, std::string_view data, std::string& compressed);

class DeflatePool {
 public:
  struct Job {
    int number = 0;          // the object the stream is
    std::string dictionary;  // its dictionary's other entries
    std::string data;
    // When set, called on the helper before the data is compressed, to make the rest of it.
    std::function<void(std::string& data)> make;
    std::string compressed;
    bool plain = false;  // not a stream: an object whose whole text is `data`
    bool ok = false;
    bool done = false;
    bool on_helper = false;  // given to the helpers, not done at once
  };

  // With no helper thread every job is compressed when given.
  explicit DeflatePool(unsigned helpers);
  ~DeflatePool();
  DeflatePool(const DeflatePool&) = delete;
  DeflatePool& operator=(const DeflatePool&) = delete;

  void give(std::unique_ptr<Job> job);
  // Queues `job`, done already and its `ok` set, behind the jobs given before it.
  void give_done(std::unique_ptr<Job> job);
  // The oldest job once it is done: at once when `wait` is false (null while it is not done
  // yet), else after waiting for it (null when no job is left).
  std::unique_ptr<Job> take(bool wait);
  // Jobs given and not yet taken, and those of them given to the helpers.
  std::size_t in_flight() const { return jobs_.size(); }
  std::size_t on_helpers() const { return on_helpers_; }

 private:
  void work();

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable work_given_;
  std::condition_variable work_done_;
  std::deque<std::unique_ptr<Job>> jobs_;  // in the order given; touched by the caller alone
  std::deque<Job*> waiting_;               // not yet started
  std::size_t on_helpers_ = 0;             // touched by the caller alone
  bool stopping_ = false;
  z_stream own_zlib_{};  // for the jobs compressed at once
};

}  // namespace render
