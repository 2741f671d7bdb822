#pragma once

// The body of a PDF as it goes out: numbered objects written one after another through a
// ByteWriter, with only their offsets kept for the cross-reference stream at the end. Streams are
// compressed with zlib on the way, a page's on a helper thread; small objects go packed a
// hundred to an object stream. Every object goes out in the order it was made, those written
// while pages are still on the helpers waiting behind them, so the bytes depend on the input
// alone.
#include <zlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/output/byte_writer.h"
#include "render/output/deflate_pool.h"

namespace render {

// The helper threads a file has unless told otherwise: a few when the machine has cores to spare.
unsigned default_helper_threads();

class PdfFile {
 public:
  explicit PdfFile(ByteWriter writer, unsigned helpers = default_helper_threads());
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // A number for an object written later; objects may be written in any order.
  int reserve();
  // Writes object `number` whose whole text (a dictionary, an array...) is `body`.
  void object(int number, std::string_view body);
  // The same, packed with the objects around it into a compressed object stream: for the many
  // small objects of a long document (its pages).
  void packed_object(int number, std::string_view body);
  // Writes object `number` as a stream of `data`, compressed; `dictionary` holds the entries of
  // its dictionary besides /Length and /Filter, without the brackets.
  void stream(int number, std::string_view dictionary, std::string_view data);
  // The same, compressed on a helper thread while the caller goes on, and written once done;
  // `data` is taken over, and `make` (when set) appends the rest of it on the helper first.
  void stream_soon(int number, std::string dictionary, std::string data,
                   std::function<void(std::string&)> make = {});
  // The cross-reference stream naming `root` and `info`, then every byte still held goes out.
  // True when every byte was written.
  bool finish(int root, int info, std::string_view id);
  bool failed() const { return !ok_; }

 private:
  void put(std::string_view bytes);
  void flush();
  void start_object(int number);
  void write_object(int number, std::string_view body);
  void write_stream(int number, std::string_view dictionary, const std::string& compressed);
  std::unique_ptr<DeflatePool::Job> new_job();
  void write_done(bool wait_for_all);
  void write_packed();

  ByteWriter writer_;
  std::string buffer_;
  std::uint64_t written_ = 0;  // bytes handed to the writer or held in the buffer
  // By object number ([0] is the free list's head): the offset, or for a packed object its
  // object stream and its index there.
  std::deque<std::uint64_t> offsets_;  // grows without moving what it holds
  std::string packed_;                 // the bodies of the objects to pack next
  std::string packed_index_;           // their numbers and offsets in packed_
  int packed_count_ = 0;
  int pack_number_ = 0;  // the object stream they go into
  z_stream zlib_{};
  DeflatePool pool_;
  std::vector<std::unique_ptr<DeflatePool::Job>> spare_jobs_;
  std::string compressed_;
  std::string header_;
  bool ok_ = true;
};

}  // namespace render
