/*
 * Collects the bytes of one macro at a time in buffer_ and moves them into the map only when
 * recording finishes, so a definition that is dropped leaves an earlier macro of that ID as it
 * was.
 */
#include "render/pcl/macro_store.h"

namespace render {

void MacroStore::start_recording(int id) {
  recording_ = true;
  overflow_ = false;
  recording_id_ = id;
  buffer_.clear();
}

void MacroStore::record(unsigned char byte) {
  // A few bytes past the cap are kept, so that the stop command itself can still be cut off.
  if (buffer_.size() < max_macro_bytes + 16)
    buffer_.push_back(static_cast<char>(byte));
  else
    overflow_ = true;
}

void MacroStore::finish_recording(std::size_t size) {
  recording_ = false;
  if (size < buffer_.size()) buffer_.resize(size);
  // Checked after the stop command is cut off: 32768 bytes and a 10-byte stop command still fit.
  const bool fits = !overflow_ && buffer_.size() <= max_macro_bytes;
  // Redefining a known ID adds no entry, so it works even with 64 macros stored.
  const bool room = macros_.size() < max_macros || macros_.count(recording_id_) > 0;
  if (fits && room) {
    Macro& macro = macros_[recording_id_];
    macro.bytes = std::move(buffer_);
  }
  buffer_ = std::string();
}

const std::string* MacroStore::find(int id) const {
  const auto found = macros_.find(id);
  return found == macros_.end() ? nullptr : &found->second.bytes;
}

void MacroStore::erase_temporary() {
  std::erase_if(macros_, [](const auto& entry) { return !entry.second.permanent; });
}

void MacroStore::set_permanent(int id, bool permanent) {
  const auto found = macros_.find(id);
  if (found != macros_.end()) found->second.permanent = permanent;
}

}  // namespace render
