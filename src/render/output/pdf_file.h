#pragma once

// The body of a PDF as it goes out: numbered objects written one after another through a
// ByteWriter, with only their offsets kept for the cross-reference table at the end. Streams are
// compressed with zlib on the way.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/output/byte_writer.h"

namespace render {

class PdfFile {
 public:
  explicit PdfFile(ByteWriter writer);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // A number for an object written later; objects may be written in any order.
  int reserve();
  // Writes object `number` whose whole text (a dictionary, an array...) is `body`.
  void object(int number, std::string_view body);
  // Writes object `number` as a stream of `data`, compressed; `dictionary` holds the entries of
  // its dictionary besides /Length and /Filter, without the brackets.
  void stream(int number, std::string_view dictionary, std::string_view data);
  // The cross-reference table and the trailer naming `root` and `info`, then every byte still
  // held goes out. True when every byte was written.
  bool finish(int root, int info, std::string_view id);
  bool failed() const { return !ok_; }

 private:
  void put(std::string_view bytes);
  void flush();
  void start_object(int number);

  ByteWriter writer_;
  std::string buffer_;
  std::uint64_t written_ = 0;  // bytes handed to the writer or held in the buffer
  std::vector<std::uint64_t> offsets_;  // by object number; [0] is the free list's head
  z_stream zlib_{};
  std::string compressed_;
  std::string header_;
  bool ok_ = true;
};

}  // namespace render
