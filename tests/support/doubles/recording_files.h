#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_files.h"

// A wrapper round other host files (a machine's own, as a rule) that sees
// every request on its own, fails the requests a test chooses (writes by the offset of a byte in
// the stream written), and can hand out reads in smaller pieces or report a file as a character
// device, as a pipe or a terminal would be. Put it in a machine's place with support::ScopedPart,
// or use the one of a support::TestRun.
namespace support {

class RecordingFiles : public platform::HostFiles {
 public:
  using FileFailure = platform::FileFailure;

  explicit RecordingFiles(platform::HostFiles& inner) : inner_(inner) {}

  // Opening `dos_name` as a source fails with `failure`, without asking the wrapped host.
  void fail_source_open(const std::string& dos_name, FileFailure failure) {
    source_open_failures_[dos_name] = failure;
  }
  // Opening the printer fails with `failure`.
  void fail_printer_open(FileFailure failure) { printer_open_failure_ = failure; }
  // Byte `offset` of everything written (counted over the life of this object) and every byte
  // after it fail with `failure`: the request that holds it hands on only the bytes before it,
  // reports them taken and fails; every later request fails and reaches nothing.
  void fail_writes_from(std::size_t offset, FileFailure failure) {
    failing_from_ = offset;
    write_failure_ = failure;
  }
  // The request that holds byte `offset` hands on only the bytes before it and reports that
  // count, without a failure.
  void shorten_write_at(std::size_t offset) { short_at_ = offset; }
  // The first `count` read requests pass; every later one fails with `failure`.
  void fail_reads_after(std::size_t count, FileFailure failure) {
    reads_before_failure_ = count;
    read_failure_ = failure;
  }
  // Every close is passed on, and then reported as failing with `failure`.
  void fail_closes(FileFailure failure) { close_failure_ = failure; }
  // Each read hands out at most `count` bytes.
  void limit_reads(std::size_t count) { read_limit_ = count; }
  // The printer, and the sources, reported as character devices (true) or disk files (false);
  // unset, as the wrapped host says.
  std::optional<bool> printer_device;
  std::optional<bool> source_device;

  // The DOS name of every source open that reached this host, in order.
  const std::vector<std::string>& source_names() const { return source_names_; }
  // Every write request, as it was made.
  const std::vector<std::string>& writes() const { return writes_; }
  // The bytes of every write request so far, as one count.
  std::size_t bytes_written() const { return offset_; }
  // The bytes that were handed on to the wrapped host, in order.
  const std::string& passed() const { return passed_; }
  std::size_t reads() const { return reads_; }
  // The size asked for by each read request, in order.
  const std::vector<std::size_t>& read_sizes() const { return read_sizes_; }
  std::size_t closes() const { return closes_; }
  // The files opened and not closed yet.
  std::size_t open_files() const { return open_.size(); }

  platform::OpenResult open_source(std::string_view dos_name) override {
    source_names_.emplace_back(dos_name);
    const auto failure = source_open_failures_.find(std::string(dos_name));
    if (failure != source_open_failures_.end()) return {-1, failure->second};
    return opened(inner_.open_source(dos_name), false);
  }

  // Recorded among the source names as "-".
  platform::OpenResult open_standard_input() override {
    source_names_.emplace_back("-");
    return opened(inner_.open_standard_input(), false);
  }

  platform::OpenResult open_printer(std::string_view dos_name,
                                    std::string_view job_title) override {
    if (printer_open_failure_ != FileFailure::none) return {-1, printer_open_failure_};
    return opened(inner_.open_printer(dos_name, job_title), true);
  }

  platform::TransferResult read(platform::FileHandle handle, char* buffer,
                                std::size_t size) override {
    read_sizes_.push_back(size);
    if (++reads_ > reads_before_failure_) return {0, read_failure_};
    return inner_.read(handle, buffer, std::min(size, read_limit_));
  }

  platform::TransferResult write(platform::FileHandle handle, std::string_view bytes) override {
    writes_.emplace_back(bytes);
    const std::size_t start = offset_;
    offset_ += bytes.size();
    const bool fails = failing_from_ < offset_;
    if (fails) bytes = bytes.substr(0, failing_from_ > start ? failing_from_ - start : 0);
    if (short_at_ >= start && short_at_ < offset_) bytes = bytes.substr(0, short_at_ - start);
    platform::TransferResult result{0, FileFailure::none};
    if (!bytes.empty()) result = inner_.write(handle, bytes);
    passed_.append(bytes.substr(0, result.count));
    if (fails && result.failure == FileFailure::none) result.failure = write_failure_;
    return result;
  }

  FileFailure close(platform::FileHandle handle) override {
    ++closes_;
    open_.erase(handle);
    const FileFailure failure = inner_.close(handle);
    return close_failure_ != FileFailure::none ? close_failure_ : failure;
  }

  bool is_character_device(platform::FileHandle handle) override {
    const auto file = open_.find(handle);
    const std::optional<bool>& reported = file == open_.end() ? std::optional<bool>()
                                          : file->second      ? printer_device
                                                              : source_device;
    return reported ? *reported : inner_.is_character_device(handle);
  }

 private:
  static constexpr std::size_t unlimited = static_cast<std::size_t>(-1);

  platform::OpenResult opened(platform::OpenResult result, bool printer) {
    if (result.failure == FileFailure::none) open_[result.handle] = printer;
    return result;
  }

  platform::HostFiles& inner_;
  std::map<std::string, FileFailure> source_open_failures_;
  FileFailure printer_open_failure_ = FileFailure::none;
  std::size_t failing_from_ = unlimited;
  FileFailure write_failure_ = FileFailure::none;
  std::size_t short_at_ = unlimited;
  std::size_t offset_ = 0;
  std::string passed_;
  std::size_t reads_before_failure_ = unlimited;
  FileFailure read_failure_ = FileFailure::none;
  FileFailure close_failure_ = FileFailure::none;
  std::vector<std::string> source_names_;
  std::vector<std::string> writes_;
  std::map<platform::FileHandle, bool> open_;  // true: the printer
  std::size_t read_limit_ = unlimited;
  std::vector<std::size_t> read_sizes_;
  std::size_t reads_ = 0;
  std::size_t closes_ = 0;
};

}  // namespace support
