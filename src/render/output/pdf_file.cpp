#include "render/output/pdf_file.h"

#include <cstdio>

#include "render/output/pdf_syntax.h"

namespace render {
namespace {

constexpr std::size_t flush_size = 64 << 10;
constexpr std::uint64_t not_written = ~std::uint64_t{0};

}  // namespace

PdfFile::PdfFile(ByteWriter writer) : writer_(std::move(writer)), offsets_(1, 0) {
  buffer_.reserve(flush_size * 2);
  ok_ = deflateInit(&zlib_, Z_DEFAULT_COMPRESSION) == Z_OK;
  // The binary marker line tells transfer programs that the file is not plain text.
  put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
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
  start_object(number);
  put(body);
  put("\nendobj\n");
}

void PdfFile::stream(int number, std::string_view dictionary, std::string_view data) {
  compressed_.resize(deflateBound(&zlib_, data.size()));
  deflateReset(&zlib_);
  zlib_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zlib_.avail_in = static_cast<uInt>(data.size());
  zlib_.next_out = reinterpret_cast<Bytef*>(compressed_.data());
  zlib_.avail_out = static_cast<uInt>(compressed_.size());
  if (deflate(&zlib_, Z_FINISH) != Z_STREAM_END) ok_ = false;
  compressed_.resize(zlib_.total_out);
  start_object(number);
  std::string head = "<<";
  head += dictionary;
  head += "/Length ";
  append_integer(head, static_cast<long long>(compressed_.size()));
  head += "/Filter/FlateDecode>>stream\n";
  put(head);
  put(compressed_);
  put("\nendstream\nendobj\n");
}

bool PdfFile::finish(int root, int info, std::string_view id) {
  const std::uint64_t xref = written_;
  std::string table = "xref\n0 ";
  append_integer(table, static_cast<long long>(offsets_.size()));
  table += "\n0000000000 65535 f \n";
  put(table);
  char entry[32];
  for (std::size_t number = 1; number < offsets_.size(); ++number) {
    // A number reserved and never written is a free entry, so the table stays whole.
    if (offsets_[number] == not_written)
      std::snprintf(entry, sizeof entry, "0000000000 00001 f \n");
    else
      std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                    static_cast<unsigned long long>(offsets_[number]));
    put(entry);
  }
  std::string trailer = "trailer\n<</Size ";
  append_integer(trailer, static_cast<long long>(offsets_.size()));
  trailer += "/Root ";
  append_integer(trailer, root);
  trailer += " 0 R/Info ";
  append_integer(trailer, info);
  trailer += " 0 R/ID[<";
  trailer += id;
  trailer += "><";
  trailer += id;
  trailer += ">]>>\nstartxref\n";
  append_integer(trailer, static_cast<long long>(xref));
  trailer += "\n%%EOF\n";
  put(trailer);
  flush();
  return ok_;
}

}  // namespace render
