// The threads that draw the tiles of views whose layers draw tiles
// concurrently. The renderer hands over one batch at a time and waits for
// all of it, so the view tree stays as it is while the tiles are drawn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class TileWorkers {
 public:
  // The process's workers, started on first use.
  static TileWorkers& shared();

  explicit TileWorkers(std::size_t threads);
  ~TileWorkers();
  TileWorkers(const TileWorkers&) = delete;
  TileWorkers& operator=(const TileWorkers&) = delete;

  std::size_t threadCount() const { return threads_.size(); }
  // Runs every task on the workers and returns when all have ended.
  void runAll(std::vector<std::function<void()>> tasks);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> queue_;
  std::size_t unfinished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace render
