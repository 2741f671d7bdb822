#include "render/output/deflate_pool.h"

#include "posix/signal_cleanup.h"

namespace render {

bool deflate_into(z_stream& zlib, std::string_view data, std::string& compressed) {
  compressed.resize(deflateBound(&zlib, data.size()));
  if (deflateReset(&zlib) != Z_OK) return false;
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zlib.avail_in = static_cast<uInt>(data.size());
  zlib.next_out = reinterpret_cast<Bytef*>(compressed.data());
  zlib.avail_out = static_cast<uInt>(compressed.size());
  const bool ok = deflate(&zlib, Z_FINISH) == Z_STREAM_END;
  compressed.resize(zlib.total_out);
  return ok;
}

DeflatePool::DeflatePool(unsigned helpers) {
  deflateInit(&own_zlib_, Z_DEFAULT_COMPRESSION);
  // The helpers start with the ending signals held and keep them so: a signal is always taken by
  // the thread that writes the output, where holding the signals makes a step of the output file
  // and its cleanup mark one.
  const posix::HeldSignals held;
  for (unsigned i = 0; i < helpers; ++i) helpers_.emplace_back([this] { work(); });
}

DeflatePool::~DeflatePool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_given_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
  deflateEnd(&own_zlib_);
}

void DeflatePool::work() {
  z_stream zlib{};
  const bool ready = deflateInit(&zlib, Z_DEFAULT_COMPRESSION) == Z_OK;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_given_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) break;  // stopping, and nothing is left to do
    Job* job = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    if (job->make) job->make(job->data);
    const bool ok = ready && deflate_into(zlib, job->data, job->compressed);
    lock.lock();
    job->ok = ok;
    job->done = true;
    work_done_.notify_all();
  }
  deflateEnd(&zlib);
}

void DeflatePool::give(std::unique_ptr<Job> job) {
  if (helpers_.empty()) {
    if (job->make) job->make(job->data);
    job->ok = deflate_into(own_zlib_, job->data, job->compressed);
    give_done(std::move(job));
    return;
  }
  job->on_helper = true;
  ++on_helpers_;
  Job* given = job.get();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    waiting_.push_back(given);
  }
  work_given_.notify_one();
}

void DeflatePool::give_done(std::unique_ptr<Job> job) {
  job->on_helper = false;
  job->done = true;
  jobs_.push_back(std::move(job));  // the helpers never see a job done at once
}

std::unique_ptr<DeflatePool::Job> DeflatePool::take(bool wait) {
  if (jobs_.empty()) return nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
  if (wait)
    work_done_.wait(lock, [this] { return jobs_.front()->done; });
  else if (!jobs_.front()->done)
    return nullptr;
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  if (job->on_helper) --on_helpers_;
  return job;
}

}  // namespace render
