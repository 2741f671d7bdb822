#pragma once

// The macros a stream has defined, by ID. Bounded: a macro holds at most `max_macro_bytes`
// (a longer definition is dropped whole) and at most `max_macros` are kept.
#include <cstddef>
#include <map>
#include <string>

namespace render {

class MacroStore {
 public:
  static constexpr std::size_t max_macro_bytes = 32 * 1024;
  static constexpr std::size_t max_macros = 64;

  // Starts recording macro `id`; bytes go to `record` until `finish_recording`.
  void start_recording(int id);
  bool recording() const { return recording_; }
  void record(unsigned char byte);
  // Drops the last bytes recorded, leaving `size` (the stop command is not part of the macro).
  std::size_t recorded_size() const { return buffer_.size(); }
  void finish_recording(std::size_t size);

  // The content of macro `id`, or null when there is none.
  const std::string* find(int id) const;
  void erase(int id) { macros_.erase(id); }
  void erase_all() { macros_.clear(); }
  void erase_temporary();
  void set_permanent(int id, bool permanent);

 private:
  struct Macro {
    std::string bytes;
    bool permanent = false;
  };
  std::map<int, Macro> macros_;
  bool recording_ = false;
  bool overflow_ = false;
  int recording_id_ = 0;
  std::string buffer_;
};

}  // namespace render
