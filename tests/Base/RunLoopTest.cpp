/*
 * Drives the main run loop on a virtual clock, so timers fire through advance() without real
 * waiting. The loop and the clock are process-wide, which is why the fixture resets both around
 * each test. Two tests bring in a second thread, one to post work and one to read the time while
 * the loop moves it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Base/RunLoop.h"

using base::Date;
using base::RunLoop;

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    // Drops work left in the shared loop before the clock goes back to 1000.
    RunLoop::main().reset();
    clock_ = &base::useVirtualClock(Date(1000));
  }
  void TearDown() override {
    RunLoop::main().reset();
    base::setClock(nullptr);
  }
  base::VirtualClock* clock_ = nullptr;
};

TEST_F(VirtualClockTest, DueWorkRunsInTimeOrderWithClockAtFireTime) {
  auto& loop = RunLoop::main();
  std::vector<std::pair<int, double>> log;
  loop.callAfter(3, [&] { log.push_back({3, Date::now().secondsSince1970()}); });
  loop.callAfter(1, [&] {
    log.push_back({1, Date::now().secondsSince1970()});
    loop.callAfter(0.5, [&] { log.push_back({15, Date::now().secondsSince1970()}); });
  });
  loop.callAfter(2, [&] { log.push_back({2, Date::now().secondsSince1970()}); });
  // The window ends at 1002.5. The work added while the first callback runs at 1001 falls due at
  // 1001.5, inside the window, so it runs ahead of the one at 1002; the one at 1003 waits for the
  // next advance.
  loop.advance(2.5);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], (std::pair<int, double>{1, 1001}));
  EXPECT_EQ(log[1], (std::pair<int, double>{15, 1001.5}));
  EXPECT_EQ(log[2], (std::pair<int, double>{2, 1002}));
  EXPECT_DOUBLE_EQ(Date::now().secondsSince1970(), 1002.5);
  loop.advance(1);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(VirtualClockTest, CancelledWorkNeverRuns) {
  auto& loop = RunLoop::main();
  int runs = 0;
  auto id = loop.callAfter(1, [&] { ++runs; });
  auto timer = loop.scheduleRepeating(0.5, [&] { ++runs; });
  loop.cancel(id);
  loop.advance(1.2);
  EXPECT_EQ(runs, 2);  // the timer at 0.5 and 1.0
  loop.cancel(timer);
  loop.advance(5);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(loop.isScheduled(timer));
  loop.cancel(12345);  // unknown ids are harmless
}

TEST_F(VirtualClockTest, DefaultModeTimersWaitWhileTracking) {
  auto& loop = RunLoop::main();
  int defaultRuns = 0, commonRuns = 0;
  loop.scheduleRepeating(1, [&] { ++defaultRuns; }, base::TimerModes::Default);
  loop.scheduleRepeating(1, [&] { ++commonRuns; }, base::TimerModes::Common);
  loop.setMode(base::RunLoopMode::Tracking);
  loop.advance(3);
  EXPECT_EQ(defaultRuns, 0);
  EXPECT_EQ(commonRuns, 3);
  loop.setMode(base::RunLoopMode::Default);
  // Moves no time, yet runs what is overdue. The three firings held back during tracking collapse
  // into one.
  loop.advance(0);
  EXPECT_EQ(defaultRuns, 1);
}

TEST_F(VirtualClockTest, PostsFromOtherThreadsArriveOnTheLoop) {
  auto& loop = RunLoop::main();
  std::thread::id ranOn;
  std::thread worker([&] { loop.post([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  // A default-constructed id matches no running thread, so it serves as the mark for not yet run.
  EXPECT_TRUE(loop.runUntil([&] { return ranOn != std::thread::id(); }, 2));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// An in-process server stamps its replies from its own threads while the
// test moves the clock and installs others (under ThreadSanitizer in
// scripts/test): every read is a time one of the clocks held.
TEST_F(VirtualClockTest, ClockIsReadFromOtherThreadsWhileTheLoopMovesIt) {
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<bool> outOfRange{false};
  std::thread reader([&] {
    while (!stop.load()) {
      const double t = Date::now().secondsSince1970();
      if (t < 1000 || t > 1000 + 200) outOfRange = true;
      ++reads;
    }
  });
  auto& loop = RunLoop::main();
  for (int i = 0; i < 100; ++i) {
    loop.advance(1);
    // At i = 9 the old clock stands at 1010 and the new one starts at 1009; ten steps later both
    // are at 1019. The last one starts at 1099, the value checked at the end.
    if (i % 10 == 9) clock_ = &base::useVirtualClock(Date(1000 + i));
  }
  while (reads.load() == 0) std::this_thread::yield();
  // Waiting for a first read keeps the range check from passing merely because the thread started
  // late.
  stop = true;
  reader.join();
  EXPECT_FALSE(outOfRange.load());
  EXPECT_EQ(Date::now().secondsSince1970(), 1000 + 99);
}
