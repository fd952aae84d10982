/*
 * Checks that work runs on a worker thread and that its result comes back through the main run
 * loop. runOnWorker takes a weak owner, the work and a reply; the work's return value becomes the
 * reply's argument, and the reply runs while the test drives the loop with advance or runUntil.
 * Tests that need work to stay unfinished block it on a future and release it later. Teardown
 * waits for leftover work before it resets the loop, since both are shared between tests.
 */
#include "Base/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Base/Check.h"

using base::Date;
using base::RunLoop;

namespace {

struct Owner {
  std::vector<std::string> replies;
  base::WeakPtrFactory<Owner> weakFactory_{this};
};

// Records on which thread it is destroyed.
struct DeathWatch {
  explicit DeathWatch(std::thread::id* where) : where(where) {}
  // Without copies there is one destruction to record. Tests hold the object through a shared_ptr,
  // so the thread that drops the last reference is the one written down.
  DeathWatch(const DeathWatch&) = delete;
  ~DeathWatch() { *where = std::this_thread::get_id(); }
  std::thread::id* where;
};

class WorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().reset();
    clock_ = &base::useVirtualClock(Date(1000));
  }
  void TearDown() override {
    // A test may have lowered this limit on the shared loop, as the one with 0.05 does, so it is
    // set again before waiting.
    RunLoop::main().setBackgroundWorkWaitLimit(10);
    RunLoop::main().waitForBackgroundWork(10);
    RunLoop::main().reset();
    base::setClock(nullptr);
  }
  base::VirtualClock* clock_ = nullptr;
};

TEST_F(WorkerTest, ResultArrivesOnTheMainLoopWithoutClockTime) {
  Owner owner;
  std::atomic<bool> workOnWorker{false};
  bool replyOnMain = false;
  base::runOnWorker(
      owner.weakFactory_.weakPtr(),
      [&workOnWorker] {
        workOnWorker = base::worker::isWorkerThread() && !base::isMainThread();
        return std::string("六本木");
      },
      [&owner, &replyOnMain](std::string s) {
        replyOnMain = base::isMainThread();
        owner.replies.push_back(std::move(s));
      });
  // Nothing arrives inside the call that started the work.
  EXPECT_TRUE(owner.replies.empty());
  // No virtual time passes here, so the result arrives only because the loop waits for work that
  // is still running.
  RunLoop::main().advance(0);
  ASSERT_EQ(owner.replies, std::vector<std::string>{"六本木"});
  EXPECT_TRUE(workOnWorker);
  EXPECT_TRUE(replyOnMain);
  EXPECT_DOUBLE_EQ(Date::now().secondsSince1970(), 1000);
  EXPECT_EQ(RunLoop::main().backgroundWorkCount(), 0u);
}

TEST_F(WorkerTest, WorkStartedByATimerAnswersBeforeTheNextTimer) {
  Owner owner;
  std::vector<std::pair<std::string, double>> log;
  auto& loop = RunLoop::main();
  loop.callAfter(1, [&] {
    base::runOnWorker(
        owner.weakFactory_.weakPtr(),
        [] {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));  // slower than the loop
          return 42;
        },
        [&](int v) { log.emplace_back("result " + std::to_string(v), Date::now().secondsSince1970()); });
  });
  loop.callAfter(2, [&] { log.emplace_back("timer", Date::now().secondsSince1970()); });
  loop.advance(3);
  ASSERT_EQ(log.size(), 2u);
  // The clock starts at 1000 and the first timer fires at 1001. The 20 ms of real sleep leave no
  // trace in virtual time, so the result carries 1001 too.
  EXPECT_EQ(log[0], (std::pair<std::string, double>{"result 42", 1001}));
  EXPECT_EQ(log[1], (std::pair<std::string, double>{"timer", 1002}));
}

TEST_F(WorkerTest, AGoneOwnerGetsNothingAndTheReplyDiesOnTheMainThread) {
  auto owner = std::make_unique<Owner>();
  bool called = false;
  std::thread::id replyDiedOn, workDiedOn;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  base::runOnWorker(
      owner->weakFactory_.weakPtr(),
      [watch = std::make_shared<DeathWatch>(&workDiedOn), released] {
        // Keeps the work unfinished until the owner is gone, so the reply cannot be delivered
        // before the reset.
        released.wait();
        return 1;
      },
      [&called, watch = std::make_shared<DeathWatch>(&replyDiedOn)](int) { called = true; });
  owner.reset();
  release.set_value();
  RunLoop::main().advance(0);
  EXPECT_FALSE(called);
  // A reply's captures may belong to the main thread, so even a reply that is never called has to
  // be destroyed there.
  EXPECT_EQ(replyDiedOn, std::this_thread::get_id());
  EXPECT_NE(workDiedOn, std::this_thread::get_id());
}

TEST_F(WorkerTest, MoveOnlyResultsVoidWorkAndFailures) {
  Owner owner;
  std::unique_ptr<int> got;
  bool voidDone = false, failedReplied = false;
  std::atomic<int> sideEffect{0};
  base::runOnWorker(
      owner.weakFactory_.weakPtr(), [] { return std::make_unique<int>(7); },
      [&](std::unique_ptr<int> p) { got = std::move(p); });
  base::runOnWorker(owner.weakFactory_.weakPtr(), [&] { sideEffect = 5; }, [&] { voidDone = true; });
  // Work that throws has no value to hand over, so its reply is skipped, but it must still be
  // taken off the background count.
  base::runOnWorker(
      owner.weakFactory_.weakPtr(), []() -> int { throw std::runtime_error("broken file"); },
      [&](int) { failedReplied = true; });
  RunLoop::main().advance(0);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, 7);
  EXPECT_TRUE(voidDone);
  EXPECT_EQ(sideEffect, 5);
  EXPECT_FALSE(failedReplied);
  EXPECT_EQ(RunLoop::main().backgroundWorkCount(), 0u);
}

TEST_F(WorkerTest, AdvanceMovesOnWhenWorkOutlastsTheWaitLimit) {
  Owner owner;
  RunLoop::main().setBackgroundWorkWaitLimit(0.05);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  int result = 0;
  base::runOnWorker(
      owner.weakFactory_.weakPtr(),
      [released] {
        released.wait();
        return 3;
      },
      [&](int v) { result = v; });
  bool timerRan = false;
  RunLoop::main().callAfter(1, [&] { timerRan = true; });
  // The work is blocked until the release below, so advance has to stop waiting at the limit and
  // carry the clock on to 1002. The result is late, not lost: runUntil delivers it afterwards.
  RunLoop::main().advance(2);
  EXPECT_TRUE(timerRan);
  EXPECT_EQ(result, 0);
  EXPECT_DOUBLE_EQ(Date::now().secondsSince1970(), 1002);
  release.set_value();
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return result == 3; }, 5));
}

}  // namespace
