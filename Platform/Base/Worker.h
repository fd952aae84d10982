// Work off the main thread: a function runs on a worker thread and its
// result comes back to the main run loop, to a reply that runs only while its
// owner lives.
//
//   base::runOnWorker(weakFactory_.weakPtr(),
//       [text = body] { return parse(text); },        // a worker thread
//       [this](Parsed p) { show(std::move(p)); });    // the main thread, while `this` lives
//
// The work touches only what it captured (by value: a snapshot, never a view
// or a screen); the reply runs on the main thread and may touch anything
// there. The work's function object is destroyed on the worker thread once it
// ran, the reply's on the main thread, called or not. Work that throws gives
// no reply (its error goes to the log); a result that can fail says so in its
// type (std::optional, a status field).
//
// Under a virtual clock the work takes no clock time: RunLoop::advance()
// waits for jobs in flight (real time, capped) and runs their replies before
// any later timer. A test starts the work and calls
// base::RunLoop::main().advance(0) to see its result.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Base/RunLoop.h"
#include "Base/WeakPtr.h"

namespace base {

namespace worker {

// Runs job on one of the worker threads (two, started on first use), in the
// order queued when a thread is free. Any thread may call. The job counts as
// background work of the main run loop from now until it returns, so it must
// post what it hands back before it returns.
void submit(std::function<void()> job);

// The calling thread is a worker thread.
bool isWorkerThread();

// Logs a job's exception (the job gives no reply).
void reportFailure(const char* what);

}  // namespace worker

// work() on a worker thread; then reply(result) (reply() for work returning
// nothing) on the main run loop, only while `owner` lives.
template <typename T, typename Work, typename Reply>
void runOnWorker(WeakPtr<T> owner, Work&& work, Reply&& reply) {
  using Result = std::invoke_result_t<std::decay_t<Work>&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
  struct Job {
    WeakPtr<T> owner;
    std::optional<std::decay_t<Work>> work;
    std::decay_t<Reply> reply;
    std::optional<Stored> result;
  };
  // One job object travels from the worker to the main loop; whoever holds
  // it last is on the main thread, so the reply's captures die there.
  auto job = std::make_shared<Job>(Job{std::move(owner), std::forward<Work>(work), std::forward<Reply>(reply), {}});
  RunLoop::main().beginBackgroundWork();
  worker::submit([job = std::move(job)]() mutable {
    try {
      if constexpr (std::is_void_v<Result>) {
        (*job->work)();
        job->result.emplace(true);
      } else {
        job->result.emplace((*job->work)());
      }
    } catch (const std::exception& e) {
      worker::reportFailure(e.what());
    } catch (...) {
      worker::reportFailure("unknown exception");
    }
    job->work.reset();
    RunLoop::main().post([job = std::move(job)] {
      if (!job->result || !job->owner) return;
      if constexpr (std::is_void_v<Result>) {
        job->reply();
      } else {
        job->reply(std::move(*job->result));
      }
    });
    RunLoop::main().endBackgroundWork();
  });
}

}  // namespace base
