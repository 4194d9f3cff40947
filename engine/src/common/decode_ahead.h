// Decoding ahead of use: files handed in are decoded on a few worker threads
// while their owner goes on with other work; a later request for the same
// bytes takes the finished result (waiting for it if a worker is still at
// it) instead of decoding again. Results are exactly what the decoder gives,
// failures included: only the time they are made moves.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "selene/Selene.h"

namespace Selene::impl {

// Workers a queue runs at once: the other cores, at most two (the images
// and the sounds have a queue each, and the machine may be shared).
unsigned DecodeAheadWorkers();

// Add, Take and Clear belong to one thread (the one that owns the files);
// only the decoder runs on the workers, on bytes that no one changes.
template <typename Result>
class DecodeAhead {
 public:
  using Decoder = std::function<Result(const void* data, size_t size)>;

  explicit DecodeAhead(Decoder decoder) : decoder_(std::move(decoder)) {}
  ~DecodeAhead() { Clear(); }
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Queues the bytes of `file`, which is kept referenced until its result is
  // taken or cleared.
  void Add(IFile* file) {
    if (file == nullptr || file->GetData() == nullptr || file->GetSize() <= 0) return;
    file->AddRef();
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{file, file->GetData(), static_cast<size_t>(file->GetSize())});
    if (active_ >= DecodeAheadWorkers()) return;
    try {
      threads_.emplace_back(&DecodeAhead::Work, this);
      ++active_;
    } catch (const std::system_error&) {
      // No worker: Take decodes the job itself.
    }
  }

  // The result for bytes equal to `size` bytes at `data` that were queued
  // and not taken yet; nothing when there are none.
  std::optional<Result> Take(const void* data, size_t size) {
    std::unique_lock lock(mutex_);
    const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) {
      return j.size == size && (j.data == data || std::memcmp(j.data, data, size) == 0);
    });
    if (job == jobs_.end()) return std::nullopt;
    if (job->state == State::kQueued) Decode(*job, lock);
    done_.wait(lock, [&] { return job->state == State::kDone; });
    std::optional<Result> result(std::move(job->result));
    IFile* file = job->file;
    jobs_.erase(job);
    lock.unlock();
    file->Release();
    return result;
  }

  // Drops every result not taken, once the workers have stopped.
  void Clear() {
    {
      std::lock_guard lock(mutex_);
      for (Job& job : jobs_) {
        if (job.state == State::kQueued) job.state = State::kDropped;
      }
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    for (Job& job : jobs_) job.file->Release();
    jobs_.clear();
    active_ = 0;
  }

 private:
  enum class State { kQueued, kRunning, kDone, kDropped };
  struct Job {
    IFile* file;
    const void* data;
    size_t size;
    State state = State::kQueued;
    Result result{};
  };

  // Decodes `job` with the lock let go meanwhile, then marks it done.
  void Decode(Job& job, std::unique_lock<std::mutex>& lock) {
    job.state = State::kRunning;
    lock.unlock();
    Result result = decoder_(job.data, job.size);
    lock.lock();
    job.result = std::move(result);
    job.state = State::kDone;
    done_.notify_all();
  }

  // Decodes queued jobs, oldest first, until none is left.
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                    [](const Job& j) { return j.state == State::kQueued; });
      if (job == jobs_.end()) break;
      Decode(*job, lock);
    }
    --active_;
  }

  const Decoder decoder_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::list<Job> jobs_;  // in the order queued; a job stays put while decoded
  std::vector<std::thread> threads_;
  unsigned active_ = 0;  // workers still looking for jobs
};

}  // namespace Selene::impl
