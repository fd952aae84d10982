// The main run loop and the clock.
//
// One main thread runs the run loop: screens, replies, timers, animations and
// callbacks all arrive there. Other threads hand work back with post().
// All time comes from one Clock: real in the app, virtual in tests, where
// advance() runs due timers and delayed calls in time order without sleeping.
// Work on worker threads (Base/Worker.h) takes no clock time there: advance()
// waits for it, in real time and capped, and runs its results before the next
// timer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "Base/Date.h"

namespace base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date now() const = 0;
  virtual bool isVirtual() const { return false; }
};

class RealClock final : public Clock {
 public:
  Date now() const override;
};

// Moved by the main thread; read from any thread (an in-process server
// stamps its replies with it).
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(Date start = Date()) : now_(start.secondsSince1970()) {}
  Date now() const override { return Date(now_.load(std::memory_order_acquire)); }
  bool isVirtual() const override { return true; }
  void set(Date d) { now_.store(d.secondsSince1970(), std::memory_order_release); }

 private:
  std::atomic<double> now_;
};

// The application clock. Defaults to a RealClock. Safe to call from any
// thread; a clock that setClock() replaces stays alive, so a reference
// another thread still holds never dangles.
Clock& clock();
void setClock(std::shared_ptr<Clock> c);
// Installs a VirtualClock at `start` as the application clock and answers it.
VirtualClock& useVirtualClock(Date start);

// Run-loop modes: the loop runs in Tracking mode while the user drags, and
// timers scheduled only for Default mode wait until the drag ends.
enum class RunLoopMode { Default, Tracking };
enum class TimerModes { Default, Common };

class RunLoop {
 public:
  using TaskId = std::uint64_t;

  // The main run loop, bound to the thread that first asks for it.
  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Any thread: queue a task for the loop's thread, in order.
  void post(std::function<void()> fn);

  // Loop thread: call fn once after `delay` seconds of clock time.
  TaskId callAfter(double delay, std::function<void()> fn, TimerModes modes = TimerModes::Common);
  // Loop thread: a timer firing every `interval` seconds (first after one interval).
  TaskId scheduleRepeating(double interval, std::function<void()> fn, TimerModes modes = TimerModes::Default);
  // Cancels a delayed call or timer; harmless for unknown or finished ids.
  void cancel(TaskId id);
  bool isScheduled(TaskId id) const;
  std::size_t pendingTimerCount() const;

  void setMode(RunLoopMode mode);
  RunLoopMode mode() const { return mode_; }

  bool isLoopThread() const;
  // Rebinds the loop to the calling thread (tests that run it elsewhere).
  void bindToCurrentThread();

  // Real clock: runs until stop().
  void run();
  void stop();
  // Runs posted tasks and due timers; waits at most maxWait real seconds for work
  // when there is none. Answers whether anything ran.
  bool runOnce(double maxWaitSeconds = 0);
  // Runs the loop until pred() holds or realTimeout real seconds have passed
  // (posted work from other threads arrives meanwhile). Answers pred().
  bool runUntil(const std::function<bool()>& pred, double realTimeoutSeconds);
  // Runs every posted task now (also those they post).
  void drain();

  // Virtual clock: moves the clock forward, running each due timer and delayed
  // call in time order with the clock set to its fire time. Posted tasks run
  // in between, and before each timer the results of background work in
  // flight (waited for, see below), so advance(0) is how a test lets worker
  // results arrive. Ends with the clock at now + seconds.
  void advance(double seconds);
  void advanceTo(Date target);

  // Drops every pending timer and posted task (between tests).
  void reset();

  // Work in flight on other threads whose result will be posted to this loop
  // (Base/Worker.h counts its jobs here). A job begins before it is queued
  // and ends after its result is posted. Any thread.
  void beginBackgroundWork();
  void endBackgroundWork();
  std::size_t backgroundWorkCount() const;
  // Waits, in real time and at most maxWaitSeconds, until no background work
  // is in flight. Answers whether none is.
  bool waitForBackgroundWork(double maxWaitSeconds);
  // How long advance() waits for background work before it moves on without
  // it (real seconds; default 10). A job still running then is reported in
  // the log and its result comes whenever it is posted.
  void setBackgroundWorkWaitLimit(double seconds) { backgroundWaitLimit_ = seconds; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RunLoopMode mode_ = RunLoopMode::Default;
  double backgroundWaitLimit_ = 10;
  bool runDueTimers(Date upTo, bool advanceClock);
};

}  // namespace base
