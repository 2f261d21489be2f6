// ordered_chunks.cpp - chunks made on worker threads, taken in order.
#include "support/ordered_chunks.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace brimlo::support {

namespace {

class OrderedChunks {
 public:
  OrderedChunks(std::size_t count, std::size_t slots) : count_(count), slots_(slots), made_(slots), failure_(slots) {}

  /// A worker's loop: the next chunk while its slot is free, until none is left or the run stops.
  void work(std::size_t worker, const std::function<void(std::size_t, std::size_t, std::size_t)>& make) {
    for (;;) {
      std::size_t chunk;
      {
        std::unique_lock lock(mutex_);
        taken_cv_.wait(lock, [&] { return next_ == count_ || next_ < taken_ + slots_; });
        if (next_ == count_) return;
        chunk = next_++;
      }
      std::exception_ptr failure;
      try {
        make(worker, chunk, chunk % slots_);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      made_[chunk % slots_] = chunk + 1;
      failure_[chunk % slots_] = failure;
      made_cv_.notify_all();
    }
  }

  /// Waits until that chunk is made; rethrows what its make threw.
  void wait_for(std::size_t chunk) {
    std::exception_ptr failure;
    {
      std::unique_lock lock(mutex_);
      made_cv_.wait(lock, [&] { return made_[chunk % slots_] == chunk + 1; });
      failure = failure_[chunk % slots_];
    }
    if (failure) std::rethrow_exception(failure);
  }
  void taken() {
    std::lock_guard lock(mutex_);
    ++taken_;
    taken_cv_.notify_all();
  }
  /// No chunk is handed out any more.
  void stop() {
    std::lock_guard lock(mutex_);
    next_ = count_;
    taken_cv_.notify_all();
  }

 private:
  const std::size_t count_, slots_;
  std::mutex mutex_;
  std::condition_variable made_cv_, taken_cv_;
  std::size_t next_ = 0, taken_ = 0;
  std::vector<std::size_t> made_;  ///< by slot: 1 + the chunk made into it, 0 when none waits
  std::vector<std::exception_ptr> failure_;
};

/// Stops and joins the workers on every way out.
struct Workers {
  OrderedChunks& chunks;
  std::vector<std::thread> threads;
  ~Workers() {
    chunks.stop();
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

void run_ordered_chunks(std::size_t count, std::size_t workers, std::size_t slots,
                        const std::function<void(std::size_t, std::size_t, std::size_t)>& make,
                        const std::function<void(std::size_t, std::size_t)>& take) {
  if (slots == 0) slots = 1;
  if (workers == 0) {
    for (std::size_t chunk = 0; chunk < count; ++chunk) {
      make(0, chunk, chunk % slots);
      take(chunk, chunk % slots);
    }
    return;
  }
  OrderedChunks chunks(count, slots);
  Workers pool{chunks, {}};
  pool.threads.reserve(workers);
  for (std::size_t w = 0; w < workers; ++w) pool.threads.emplace_back([&chunks, &make, w] { chunks.work(w, make); });
  for (std::size_t chunk = 0; chunk < count; ++chunk) {
    chunks.wait_for(chunk);
    take(chunk, chunk % slots);
    chunks.taken();
  }
}

}  // namespace brimlo::support
