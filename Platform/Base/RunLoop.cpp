#include "Base/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Base/Log.h"

namespace base {

// ---- Clock ------------------------------------------------------------------

Date RealClock::now() const {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  return Date(static_cast<double>(us) / 1e6);
}

namespace {
// The current clock is read without a lock; the clocks ever installed are
// kept (a few per test program), so a reader never sees one freed.
struct ClockSlot {
  std::mutex lock;
  std::vector<std::shared_ptr<Clock>> installed{std::make_shared<RealClock>()};
  std::atomic<Clock*> current{installed.front().get()};
};
ClockSlot& clockSlot() {
  static ClockSlot* slot = new ClockSlot();  // never destroyed: threads may read it during exit
  return *slot;
}
}  // namespace

Clock& clock() { return *clockSlot().current.load(std::memory_order_acquire); }
void setClock(std::shared_ptr<Clock> c) {
  ClockSlot& slot = clockSlot();
  std::lock_guard<std::mutex> lock(slot.lock);
  slot.installed.push_back(c ? std::move(c) : std::make_shared<RealClock>());
  slot.current.store(slot.installed.back().get(), std::memory_order_release);
}

VirtualClock& useVirtualClock(Date start) {
  auto vc = std::make_shared<VirtualClock>(start);
  VirtualClock& ref = *vc;
  setClock(vc);
  return ref;
}

Date Date::now() { return clock().now(); }

// ---- RunLoop ----------------------------------------------------------------

struct RunLoop::Impl {
  struct Timer {
    std::function<void()> fn;
    double interval = 0;  // > 0: repeating
    TimerModes modes = TimerModes::Common;
    Date fire;
  };

  mutable std::mutex postMutex;
  std::condition_variable postCond;
  std::deque<std::function<void()>> posted;
  std::size_t backgroundWork = 0;  // under postMutex

  // Timers are touched on the loop thread only.
  std::unordered_map<TaskId, Timer> timers;
  // Ordered by (fire time, sequence) so equal times fire in scheduling order.
  std::multimap<std::pair<double, TaskId>, TaskId> queue;
  TaskId nextId = 1;
  std::thread::id thread = std::this_thread::get_id();
  bool stopped = false;

  void enqueue(TaskId id, Date fire) { queue.emplace(std::make_pair(fire.secondsSince1970(), id), id); }
};

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}
RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // lives for the process
  return *loop;
}

void RunLoop::post(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(impl_->postMutex);
    impl_->posted.push_back(std::move(fn));
  }
  impl_->postCond.notify_all();
}

RunLoop::TaskId RunLoop::callAfter(double delay, std::function<void()> fn, TimerModes modes) {
  TaskId id = impl_->nextId++;
  Impl::Timer t;
  t.fn = std::move(fn);
  t.modes = modes;
  t.fire = clock().now().addingSeconds(delay < 0 ? 0 : delay);
  impl_->enqueue(id, t.fire);
  impl_->timers.emplace(id, std::move(t));
  impl_->postCond.notify_all();
  return id;
}

RunLoop::TaskId RunLoop::scheduleRepeating(double interval, std::function<void()> fn, TimerModes modes) {
  if (interval <= 0) interval = 0.0001;
  TaskId id = impl_->nextId++;
  Impl::Timer t;
  t.fn = std::move(fn);
  t.modes = modes;
  t.interval = interval;
  t.fire = clock().now().addingSeconds(interval);
  impl_->enqueue(id, t.fire);
  impl_->timers.emplace(id, std::move(t));
  impl_->postCond.notify_all();
  return id;
}

void RunLoop::cancel(TaskId id) {
  auto it = impl_->timers.find(id);
  if (it == impl_->timers.end()) return;
  // What the timer's call holds (an animation's completion, a screen) may
  // cancel other timers as it is freed: it is freed once the entry is gone.
  std::function<void()> fn = std::move(it->second.fn);
  impl_->timers.erase(it);
}

bool RunLoop::isScheduled(TaskId id) const { return impl_->timers.count(id) != 0; }

std::size_t RunLoop::pendingTimerCount() const { return impl_->timers.size(); }

void RunLoop::setMode(RunLoopMode mode) { mode_ = mode; }

bool RunLoop::isLoopThread() const { return std::this_thread::get_id() == impl_->thread; }

void RunLoop::bindToCurrentThread() { impl_->thread = std::this_thread::get_id(); }

void RunLoop::drain() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(impl_->postMutex);
      if (impl_->posted.empty()) return;
      fn = std::move(impl_->posted.front());
      impl_->posted.pop_front();
    }
    if (fn) fn();
  }
}

// Runs the timers due at or before `upTo`, earliest first. Timers that only
// run in Default mode are skipped (left due) while the loop is tracking.
bool RunLoop::runDueTimers(Date upTo, bool advanceClock) {
  bool ran = false;
  std::vector<std::pair<std::pair<double, TaskId>, TaskId>> deferred;
  // Advancing a virtual clock: worker results land at the moment their work
  // began, before any later timer. A job that outlasts the limit is waited
  // for once per advance, not before every timer.
  bool waitForWorkers = advanceClock;
  for (;;) {
    if (waitForWorkers && !waitForBackgroundWork(backgroundWaitLimit_)) {
      waitForWorkers = false;
      Log::debug() << "run loop: background work still running after " << backgroundWaitLimit_
                   << " s; the clock moves on without it";
    }
    drain();
    auto it = impl_->queue.begin();
    if (it == impl_->queue.end() || it->first.first > upTo.secondsSince1970()) break;
    TaskId id = it->second;
    auto key = it->first;
    impl_->queue.erase(it);
    auto t = impl_->timers.find(id);
    if (t == impl_->timers.end()) continue;  // cancelled
    if (key.first != t->second.fire.secondsSince1970()) continue;  // stale entry
    if (mode_ == RunLoopMode::Tracking && t->second.modes == TimerModes::Default) {
      deferred.emplace_back(key, id);
      continue;
    }
    if (advanceClock) {
      if (auto* vc = dynamic_cast<VirtualClock*>(&clock())) {
        if (t->second.fire > vc->now()) vc->set(t->second.fire);
      }
    }
    std::function<void()> fn;
    if (t->second.interval > 0) {
      fn = t->second.fn;  // keep the timer's own copy for later firings
      Date next = t->second.fire.addingSeconds(t->second.interval);
      // A timer that fell behind (a slow real loop, or one held back while
      // tracking) skips its missed firings instead of bursting.
      Date now = clock().now();
      if (next < now) next = now.addingSeconds(t->second.interval);
      t->second.fire = next;
      impl_->enqueue(id, next);
    } else {
      fn = std::move(t->second.fn);
      impl_->timers.erase(t);
    }
    ran = true;
    if (fn) fn();
  }
  for (auto& d : deferred) impl_->queue.emplace(d.first, d.second);
  return ran;
}

bool RunLoop::runOnce(double maxWaitSeconds) {
  bool hadPosts;
  {
    std::unique_lock<std::mutex> lock(impl_->postMutex);
    hadPosts = !impl_->posted.empty();
    if (!hadPosts && maxWaitSeconds > 0) {
      double wait = maxWaitSeconds;
      if (!clock().isVirtual() && !impl_->queue.empty()) {
        double untilNext = impl_->queue.begin()->first.first - clock().now().secondsSince1970();
        if (untilNext < wait) wait = untilNext < 0 ? 0 : untilNext;
      }
      if (wait > 0) {
        impl_->postCond.wait_for(lock, std::chrono::duration<double>(wait),
                                 [&] { return !impl_->posted.empty() || impl_->stopped; });
      }
      hadPosts = !impl_->posted.empty();
    }
  }
  drain();
  bool ranTimers = runDueTimers(clock().now(), false);
  return hadPosts || ranTimers;
}

void RunLoop::run() {
  impl_->stopped = false;
  while (!impl_->stopped) runOnce(0.25);
}

void RunLoop::stop() {
  {
    std::lock_guard<std::mutex> lock(impl_->postMutex);
    impl_->stopped = true;
  }
  impl_->postCond.notify_all();
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double realTimeoutSeconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeoutSeconds);
  impl_->stopped = false;
  while (!pred()) {
    auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return pred();
    runOnce(left < 0.05 ? left : 0.05);
  }
  return true;
}

void RunLoop::advance(double seconds) { advanceTo(clock().now().addingSeconds(seconds)); }

void RunLoop::advanceTo(Date target) {
  runDueTimers(target, true);
  if (auto* vc = dynamic_cast<VirtualClock*>(&clock())) {
    if (target > vc->now()) vc->set(target);
  }
  drain();
}

void RunLoop::beginBackgroundWork() {
  std::lock_guard<std::mutex> lock(impl_->postMutex);
  ++impl_->backgroundWork;
}

void RunLoop::endBackgroundWork() {
  {
    std::lock_guard<std::mutex> lock(impl_->postMutex);
    if (impl_->backgroundWork > 0) --impl_->backgroundWork;
  }
  impl_->postCond.notify_all();
}

std::size_t RunLoop::backgroundWorkCount() const {
  std::lock_guard<std::mutex> lock(impl_->postMutex);
  return impl_->backgroundWork;
}

bool RunLoop::waitForBackgroundWork(double maxWaitSeconds) {
  std::unique_lock<std::mutex> lock(impl_->postMutex);
  if (impl_->backgroundWork == 0) return true;
  return impl_->postCond.wait_for(lock, std::chrono::duration<double>(maxWaitSeconds < 0 ? 0 : maxWaitSeconds),
                                  [&] { return impl_->backgroundWork == 0; });
}

void RunLoop::reset() {
  // What the dropped calls hold may cancel timers or post again as it is
  // freed, so each round takes everything out of the loop before freeing it.
  for (int round = 0; round < 16; ++round) {
    {
      std::unordered_map<TaskId, Impl::Timer> timers;
      timers.swap(impl_->timers);
      impl_->queue.clear();
      std::deque<std::function<void()>> posted;
      std::lock_guard<std::mutex> lock(impl_->postMutex);
      posted.swap(impl_->posted);
      impl_->stopped = false;
    }  // freed here, outside the lock
    std::lock_guard<std::mutex> lock(impl_->postMutex);
    if (impl_->timers.empty() && impl_->posted.empty()) return;
  }
}

}  // namespace base
