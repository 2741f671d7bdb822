#pragma once

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/host_files.h"

// A host held in memory: source files by DOS name, and a printer port that keeps every write
// request on its own. Put it in force with platform::ScopedHostFiles.
namespace support {

class ScriptedHostFiles : public platform::HostFiles {
 public:
  using FileFailure = platform::FileFailure;

  // A source file opened under exactly `dos_name`; a device source keeps 1Ah as an ordinary byte.
  void add_source(const std::string& dos_name, std::string bytes, bool device = false) {
    sources_[dos_name] = Source{std::move(bytes), device, FileFailure::none};
  }
  // Opening `dos_name` as a source fails with `failure`.
  void fail_source_open(const std::string& dos_name, FileFailure failure) {
    sources_[dos_name].open_failure = failure;
  }

  bool printer_is_device = true;            // the port is a character device, or an ordinary file
  FileFailure printer_open_failure = FileFailure::none;
  std::size_t read_limit = std::numeric_limits<std::size_t>::max();  // most bytes a read hands out

  const std::vector<std::string>& printer_writes() const { return printer_writes_; }
  std::string printer_stream() const {
    std::string stream;
    for (const std::string& request : printer_writes_) stream += request;
    return stream;
  }
  // The size asked for by each read request, in order.
  const std::vector<std::size_t>& read_sizes() const { return read_sizes_; }
  std::size_t open_files() const { return open_.size(); }

  platform::OpenResult open_source(std::string_view dos_name) override {
    const auto source = sources_.find(std::string(dos_name));
    if (source == sources_.end()) return {-1, FileFailure::not_found};
    if (source->second.open_failure != FileFailure::none) return {-1, source->second.open_failure};
    return add_open(Open{&source->second, 0});
  }

  platform::OpenResult open_printer(std::string_view, std::string_view) override {
    if (printer_open_failure != FileFailure::none) return {-1, printer_open_failure};
    return add_open(Open{nullptr, 0});
  }

  platform::TransferResult read(platform::FileHandle handle, char* buffer, std::size_t size) override {
    read_sizes_.push_back(size);
    Open* file = find(handle);
    if (!file || !file->source) return {0, FileFailure::other};
    const std::string& bytes = file->source->bytes;
    const std::size_t count = std::min({size, read_limit, bytes.size() - file->position});
    std::memcpy(buffer, bytes.data() + file->position, count);
    file->position += count;
    return {count, FileFailure::none};
  }

  platform::TransferResult write(platform::FileHandle handle, std::string_view bytes) override {
    Open* file = find(handle);
    if (!file || file->source) return {0, FileFailure::other};
    printer_writes_.emplace_back(bytes);
    return {bytes.size(), FileFailure::none};
  }

  FileFailure close(platform::FileHandle handle) override {
    return open_.erase(handle) ? FileFailure::none : FileFailure::other;
  }

  bool is_character_device(platform::FileHandle handle) override {
    const Open* file = find(handle);
    if (!file) return false;
    return file->source ? file->source->device : printer_is_device;
  }


 private:
  struct Source {
    std::string bytes;
    bool device = false;
    FileFailure open_failure = FileFailure::none;
  };
  struct Open {
    Source* source;  // nullptr: the printer port
    std::size_t position;
  };

  platform::OpenResult add_open(Open file) {
    const platform::FileHandle handle = next_handle_++;
    open_.emplace(handle, file);
    return {handle, FileFailure::none};
  }
  Open* find(platform::FileHandle handle) {
    const auto entry = open_.find(handle);
    return entry == open_.end() ? nullptr : &entry->second;
  }

  std::map<std::string, Source> sources_;
  std::map<platform::FileHandle, Open> open_;
  std::vector<std::string> printer_writes_;
  std::vector<std::size_t> read_sizes_;
  platform::FileHandle next_handle_ = 1;
};

}  // namespace support
