/*
 * Queues jobs on one small process-wide pool. submit() appends under the mutex and wakes one
 * detached thread, which takes the oldest job and runs it with the mutex released, so a job may
 * itself submit more.
 */
#include "Base/Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "Base/Log.h"

namespace base::worker {

namespace {

constexpr int kThreads = 2;

thread_local bool tIsWorker = false;

// Lives for the process (as the main run loop does): its threads may still
// run a job while the program ends.
class Pool {
 public:
  static Pool& shared() {
    static Pool* pool = new Pool();
    return *pool;
  }

  void submit(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    cond_.notify_one();
  }

 private:
  Pool() {
    for (int i = 0; i < kThreads; ++i) std::thread([this] { run(); }).detach();
  }

  void run() {
    tIsWorker = true;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.wait(lock, [&] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs outside the lock, so the other thread can take work meanwhile. An exception that left
      // job() would end the process, so a job has to catch its own, as runOnWorker() does around
      // the work.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace

void submit(std::function<void()> job) { Pool::shared().submit(std::move(job)); }

bool isWorkerThread() { return tIsWorker; }

void reportFailure(const char* what) { Log::debug() << "worker: a job failed (" << what << "); it gives no reply"; }

}  // namespace base::worker
