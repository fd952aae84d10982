/*
 * Checks that callbacks tied to an object stop running once that object is destroyed or its
 * factory invalidates its pointers. The fixture gives a test an empty main run loop and a virtual
 * clock, so posted and delayed work runs only when the test calls advance. Callbacks write to a
 * log that outlives the owners, and its final content shows which of them ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/RunLoop.h"
#include "Base/WeakPtr.h"

namespace {

class WeakPtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::RunLoop::main().bindToCurrentThread();
    base::RunLoop::main().reset();
    base::useVirtualClock(base::Date(1000));
  }
  void TearDown() override {
    base::RunLoop::main().reset();
    base::setClock(nullptr);
  }
};

struct Owner {
  // The log may be null at first, as it is in a new Derived, but it must be set before note is
  // called.
  explicit Owner(std::vector<std::string>* l = nullptr) : log(l) {}
  std::vector<std::string>* log;
  void note(const std::string& s) { log->push_back(s); }
  base::WeakPtrFactory<Owner> weakFactory_{this};
};

struct Derived : Owner {};

TEST_F(WeakPtrTest, WorkRunsOnlyWhileTheOwnerLives) {
  std::vector<std::string> log;
  auto alive = std::make_unique<Owner>(&log);
  auto gone = std::make_unique<Owner>(&log);
  for (Owner* o : {alive.get(), gone.get()}) {
    const std::string name = o == alive.get() ? "alive" : "gone";
    // The lambda holds the raw owner, so the weak pointer passed beside it is what keeps it from
    // touching a destroyed one.
    base::post(o->weakFactory_.weakPtr(), [o, name] { o->note(name + " posted"); });
    base::callAfter(o->weakFactory_.weakPtr(), 2, [o, name] { o->note(name + " timer"); });
  }
  std::function<void(int)> reply =
      base::bindWeak(gone->weakFactory_.weakPtr(), [&log](int n) { log.push_back("reply " + std::to_string(n)); });
  base::WeakPtr<Owner> weak = gone->weakFactory_.weakPtr();
  EXPECT_EQ(weak.get(), gone.get());
  gone.reset();
  EXPECT_FALSE(weak);
  EXPECT_EQ(weak.get(), nullptr);
  reply(3);
  // Five seconds cover the timers set for 2, so a missing entry was dropped and is not merely
  // waiting.
  base::RunLoop::main().advance(5);
  EXPECT_EQ(log, (std::vector<std::string>{"alive posted", "alive timer"}));
}

TEST_F(WeakPtrTest, InvalidatingDropsOlderWorkOnly) {
  std::vector<std::string> log;
  Owner owner(&log);
  auto older = base::bindWeak(owner.weakFactory_.weakPtr(), [&] { log.push_back("older"); });
  EXPECT_TRUE(owner.weakFactory_.hasWeakPtrs());
  owner.weakFactory_.invalidateWeakPtrs();
  EXPECT_FALSE(owner.weakFactory_.hasWeakPtrs());
  auto newer = base::bindWeak(owner.weakFactory_.weakPtr(), [&] { log.push_back("newer"); });
  older();
  newer();
  EXPECT_EQ(log, (std::vector<std::string>{"newer"}));
}

TEST_F(WeakPtrTest, ConvertsToABaseClassAndDiesWithTheOwner) {
  std::vector<std::string> log;
  auto d = std::make_unique<Derived>();
  d->log = &log;
  base::WeakPtr<Owner> asBase = d->weakFactory_.weakPtr();
  asBase->note("through the base");
  d.reset();
  EXPECT_FALSE(asBase);
  EXPECT_EQ(log, (std::vector<std::string>{"through the base"}));
  EXPECT_FALSE(base::WeakPtr<Owner>(nullptr));
}

TEST(WeakPtrDeathTest, DereferencingAGoneOwnerStops) {
  // Declared outside the block so that it outlives the owner it is assigned from.
  base::WeakPtr<Owner> weak;
  {
    std::vector<std::string> log;
    Owner o(&log);
    weak = o.weakFactory_.weakPtr();
  }
  EXPECT_DEATH(weak->note("x"), "owner of this weak pointer is gone");
}

}  // namespace
