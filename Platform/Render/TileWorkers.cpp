/*
 * Runs batches of tasks on a fixed set of threads: runAll queues a batch and sleeps until the
 * count of unfinished tasks, lowered as each one returns, is back at zero.
 */
#include "Render/TileWorkers.h"

#include <algorithm>

namespace render {

// Gives one to three threads; a reported concurrency of 0 (unknown) is clamped to 2, giving one.
TileWorkers& TileWorkers::shared() {
  // A few threads are enough: tiles are large and a screen shows only a few.
  static TileWorkers workers(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4) - 1);
  return workers;
}

TileWorkers::TileWorkers(std::size_t threads) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) threads_.emplace_back([this] { work(); });
}

TileWorkers::~TileWorkers() {
  {
    // Without the lock, a worker between its check and its sleep could miss the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void TileWorkers::runAll(std::vector<std::function<void()>> tasks) {
  if (tasks.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  for (auto& t : tasks) queue_.push_back(std::move(t));
  unfinished_ += tasks.size();
  wake_.notify_all();
  done_.wait(lock, [this] { return unfinished_ == 0; });
}

void TileWorkers::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    // Released so that other workers can take tasks meanwhile.
    lock.unlock();
    task();
    lock.lock();
    if (--unfinished_ == 0) done_.notify_all();
  }
}

}  // namespace render
