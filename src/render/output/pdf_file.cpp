#include "render/output/pdf_file.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "render/output/pdf_syntax.h"

namespace render {
namespace {

constexpr std::size_t flush_size = 64 << 10;
constexpr std::uint64_t not_written = ~std::uint64_t{0};
constexpr std::uint64_t packed_flag = std::uint64_t{1} << 62;
constexpr int objects_per_pack = 100;

}  // namespace

unsigned default_helper_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores < 2 ? 0 : std::min(cores - 1, 3u);
}

PdfFile::PdfFile(ByteWriter writer, unsigned helpers)
    : writer_(std::move(writer)), offsets_(1, 0), pool_(helpers) {
  buffer_.reserve(flush_size * 2);
  ok_ = deflateInit(&zlib_, Z_DEFAULT_COMPRESSION) == Z_OK;
  // The binary marker line tells transfer programs that the file is not plain text.
  put("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() { deflateEnd(&zlib_); }

int PdfFile::reserve() {
  offsets_.push_back(not_written);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfFile::put(std::string_view bytes) {
  buffer_.append(bytes);
  written_ += bytes.size();
  if (buffer_.size() >= flush_size) flush();
}

void PdfFile::flush() {
  if (ok_ && !buffer_.empty())
    ok_ = writer_(reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
  buffer_.clear();
}

void PdfFile::start_object(int number) {
  offsets_[number] = written_;
  header_.clear();
  append_integer(header_, number);
  header_ += " 0 obj\n";
  put(header_);
}

void PdfFile::object(int number, std::string_view body) {
  if (pool_.in_flight() == 0) {
    write_object(number, body);
    return;
  }
  std::unique_ptr<DeflatePool::Job> job = new_job();
  job->number = number;
  job->plain = true;
  job->data.assign(body);
  job->ok = true;
  pool_.give_done(std::move(job));
  write_done(false);
}

void PdfFile::write_object(int number, std::string_view body) {
  start_object(number);
  put(body);
  put("\nendobj\n");
}

void PdfFile::packed_object(int number, std::string_view body) {
  if (packed_count_ == 0) pack_number_ = reserve();
  append_integer(packed_index_, number);
  packed_index_.push_back(' ');
  append_integer(packed_index_, static_cast<long long>(packed_.size()));
  packed_index_.push_back(' ');
  packed_ += body;
  packed_.push_back('\n');
  offsets_[number] = packed_flag | static_cast<std::uint64_t>(pack_number_) << 16 |
                     static_cast<std::uint64_t>(packed_count_);
  if (++packed_count_ == objects_per_pack) write_packed();
}

void PdfFile::write_packed() {
  if (packed_count_ == 0) return;
  std::string dictionary = "/Type/ObjStm/N ";
  append_integer(dictionary, packed_count_);
  dictionary += "/First ";
  append_integer(dictionary, static_cast<long long>(packed_index_.size()));
  std::string data = std::move(packed_index_);
  data += packed_;
  packed_index_.clear();
  packed_.clear();
  packed_count_ = 0;
  stream_soon(pack_number_, std::move(dictionary), std::move(data));
}

void PdfFile::stream(int number, std::string_view dictionary, std::string_view data) {
  if (pool_.in_flight() == 0) {
    if (!deflate_into(zlib_, data, compressed_)) ok_ = false;
    write_stream(number, dictionary, compressed_);
    return;
  }
  // Compressed now, and written in its turn.
  std::unique_ptr<DeflatePool::Job> job = new_job();
  job->number = number;
  job->dictionary.assign(dictionary);
  job->ok = deflate_into(zlib_, data, job->compressed);
  pool_.give_done(std::move(job));
  write_done(false);
}

// A job done before is taken again with the room its buffers grew to, so that a long document
// settles on a few buffers instead of a page's worth of new ones each time.
std::unique_ptr<DeflatePool::Job> PdfFile::new_job() {
  if (spare_jobs_.empty()) return std::make_unique<DeflatePool::Job>();
  std::unique_ptr<DeflatePool::Job> job = std::move(spare_jobs_.back());
  spare_jobs_.pop_back();
  job->plain = job->ok = job->done = false;
  return job;
}

void PdfFile::stream_soon(int number, std::string dictionary, std::string data,
                          std::function<void(std::string&)> make) {
  const bool fresh = spare_jobs_.empty();
  std::unique_ptr<DeflatePool::Job> job = new_job();
  if (fresh)
    job->data = std::move(data);
  else
    job->data.assign(data);
  job->number = number;
  job->dictionary = std::move(dictionary);
  job->make = std::move(make);
  pool_.give(std::move(job));
  write_done(false);
}

void PdfFile::write_done(bool wait_for_all) {
  // A few pages in flight keep every helper busy; more would only hold memory. The objects made
  // meanwhile are small and few (a form now and then, the last ones at the end), but a bound of
  // their own keeps even a long outline from piling up behind the last pages.
  const std::size_t most_in_flight = 8;
  const std::size_t most_waiting = 64;
  for (;;) {
    const bool wait =
        wait_for_all || pool_.on_helpers() > most_in_flight || pool_.in_flight() > most_waiting;
    std::unique_ptr<DeflatePool::Job> job = pool_.take(wait);
    if (!job) return;
    if (!job->ok) ok_ = false;
    if (job->plain)
      write_object(job->number, job->data);
    else
      write_stream(job->number, job->dictionary, job->compressed);
    job->make = nullptr;  // what it made the data from is free again
    if (spare_jobs_.size() < most_in_flight + 2) spare_jobs_.push_back(std::move(job));
  }
}

void PdfFile::write_stream(int number, std::string_view dictionary, const std::string& compressed) {
  start_object(number);
  std::string head = "<<";
  head += dictionary;
  head += "/Length ";
  append_integer(head, static_cast<long long>(compressed.size()));
  head += "/Filter/FlateDecode>>stream\n";
  put(head);
  put(compressed);
  put("\nendstream\nendobj\n");
}

bool PdfFile::finish(int root, int info, std::string_view id) {
  write_packed();
  write_done(true);
  // The cross-reference stream lists itself too: every object then has its entry of 1 + 5 + 2
  // bytes, type, offset or object stream, generation or index.
  const int number = reserve();
  offsets_[number] = written_;
  // The entries are compressed as they are made, a block at a time: a long document's table is
  // never held whole, only its compressed form.
  std::string entries, compressed;
  deflateReset(&zlib_);
  auto compress = [&](int flush) {
    zlib_.next_in = reinterpret_cast<Bytef*>(entries.data());
    zlib_.avail_in = static_cast<uInt>(entries.size());
    int status = Z_OK;
    do {
      char block[16 << 10];
      zlib_.next_out = reinterpret_cast<Bytef*>(block);
      zlib_.avail_out = sizeof block;
      status = deflate(&zlib_, flush);
      compressed.append(block, sizeof block - zlib_.avail_out);
    } while (zlib_.avail_out == 0 || (flush == Z_FINISH && status == Z_OK));
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) ok_ = false;
    entries.clear();
  };
  auto entry = [&](unsigned type, std::uint64_t field, unsigned index) {
    entries.push_back(static_cast<char>(type));
    for (int shift = 32; shift >= 0; shift -= 8)
      entries.push_back(static_cast<char>(field >> shift));
    entries.push_back(static_cast<char>(index >> 8));
    entries.push_back(static_cast<char>(index));
    if (entries.size() >= (8 << 10)) compress(Z_NO_FLUSH);
  };
  entry(0, 0, 65535);
  for (std::size_t object = 1; object < offsets_.size(); ++object) {
    const std::uint64_t place = offsets_[object];
    if (place == not_written)  // reserved and never written: a free entry keeps the list whole
      entry(0, 0, 1);
    else if (place & packed_flag)
      entry(2, (place & ~packed_flag) >> 16, static_cast<unsigned>(place & 0xFFFF));
    else
      entry(1, place, 0);
  }
  compress(Z_FINISH);
  std::string dictionary = "/Type/XRef/Size ";
  append_integer(dictionary, static_cast<long long>(offsets_.size()));
  dictionary += "/W[1 5 2]/Root ";
  append_integer(dictionary, root);
  dictionary += " 0 R/Info ";
  append_integer(dictionary, info);
  dictionary += " 0 R/ID[<";
  dictionary += id;
  dictionary += "><";
  dictionary += id;
  dictionary += ">]";
  const std::uint64_t xref = written_;
  write_stream(number, dictionary, compressed);
  std::string tail = "startxref\n";
  append_integer(tail, static_cast<long long>(xref));
  tail += "\n%%EOF\n";
  put(tail);
  flush();
  return ok_;
}

}  // namespace render
