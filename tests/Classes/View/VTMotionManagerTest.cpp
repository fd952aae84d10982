// The accelerometer orientation source: three equal readings report a new
// orientation once; the listeners and the stop with the last one.
#include <gtest/gtest.h>

#include <vector>

#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Services/MotionControl.h"
#include "View/VTMotionManager.h"

namespace {

// Feeds the shared VTMotionManager and compares the orientation numbers that reach a recording
// listener, in the order they arrive. The table test hands readings straight to the manager's
// handler, while the others feed svc::Motion and let the main run loop deliver the result. The
// manager, the motion service, the run loop and the virtual clock are shared by the whole process,
// so the fixture sets them up and clears them around each test. Listeners live on the test's stack
// and are registered by address, so each test removes its own before it returns.
struct Listener : VTMotionManagerDelegate {
  std::vector<int> reports;
  void orientationDidChanged(int o) override { reports.push_back(o); }
};

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    svc::Motion::reset();
  }
  void TearDown() override {
    base::SharedManagers::resetAll();
    base::RunLoop::main().reset();
  }
  static void read(VTMotionManager& m, double x, double y, double z, int times = 1) {
    svc::AccelerometerData d;
    d.acceleration = {x, y, z};
    for (int i = 0; i < times; ++i) m.accelerometerUpdateHandler(&d);
  }
};

}  // namespace

TEST_F(MotionTest, ReadingsReportAfterThreeInARowOnce) {
  struct Case {
    const char* what;
    std::vector<svc::Acceleration> readings;
    std::vector<int> reports;
  } cases[] = {
      {"landscape left after portrait", {{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}, {3}},
      {"alternating never settles", {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, {}},
      {"face up is tested before portrait", {{0, -0.6, -0.95}, {0, -0.6, -0.95}, {0, -0.6, -0.95}}, {5}},
      {"an angle no threshold catches reports 0", {{0.3, -0.3, 0.3}, {0.3, -0.3, 0.3}, {0.3, -0.3, 0.3}}, {0}},
      {"portrait again is not news", {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}}, {}},
      // 0.9f is a little below 0.9, so a reading just under 0.9 is already face down.
      {"the face threshold is the single-precision 0.9", {{0, 0, 0.8999999999}, {0, 0, 0.8999999999}, {0, 0, 0.8999999999}}, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh manager per row keeps a streak or a last orientation from leaking into the next one.
    // Three portrait readings then report nothing, so a new manager already counts as portrait.
    base::SharedManagers::resetAll();
    VTMotionManager& m = VTMotionManager::sharedManager();
    Listener l;
    m.addDelegate(&l);
    // In the first row the third reading reports 3, and the fourth and fifth add nothing because
    // the orientation is no longer new.
    for (const auto& a : c.readings) read(m, a.x, a.y, a.z);
    EXPECT_EQ(l.reports, c.reports);
    m.removeDelegate(&l);
  }
  // No reading at all gives 0, the same number as an angle that no threshold catches.
  EXPECT_EQ(VTMotionManager::classify(nullptr), 0);
}

TEST_F(MotionTest, TheAccelerometerRunsUntilTheLastListenerLeaves) {
  VTMotionManager& m = VTMotionManager::sharedManager();
  Listener a, b;
  m.addDelegate(&a);
  // Adding the same listener again is not ignored: a holds two entries and gets the one change
  // twice, hence {4, 4} below against {4} for b.
  m.addDelegate(&a);
  m.addDelegate(&b);
  m.setIsIgnoreLockOrientation(true);
  m.startOrientationNotification();
  ASSERT_TRUE(m.isAccelerometerRunning());
  svc::Motion::feedOrientation(svc::DeviceOrientation::landscapeRight);
  // The virtual time must cover at least three readings, since fewer report nothing.
  base::RunLoop::main().advance(0.35);
  EXPECT_EQ(a.reports, (std::vector<int>{4, 4}));
  EXPECT_EQ(b.reports, (std::vector<int>{4}));

  // One removal drops both entries of a. If one stayed behind, removing b would not stop the
  // accelerometer.
  m.removeDelegate(&a);
  EXPECT_TRUE(m.isAccelerometerRunning());
  m.removeDelegate(&b);
  EXPECT_FALSE(m.isAccelerometerRunning());
}

TEST_F(MotionTest, WithTheLockRespectedDeviceNotificationsAreReportedUnfiltered) {
  VTMotionManager& m = VTMotionManager::sharedManager();
  Listener l;
  m.addDelegate(&l);
  m.setIsIgnoreLockOrientation(false);
  m.startOrientationNotification();
  EXPECT_FALSE(m.isAccelerometerRunning());
  svc::Motion::feedOrientation(svc::DeviceOrientation::landscapeLeft);
  // Draining after each feed delivers that notification before the next. One is enough for a
  // report here, without three in a row.
  base::RunLoop::main().drain();
  svc::Motion::feedOrientation(svc::DeviceOrientation::portrait);
  base::RunLoop::main().drain();
  EXPECT_EQ(l.reports, (std::vector<int>{3, 1}));
  m.removeDelegate(&l);
  EXPECT_FALSE(m.isObservingDevice());
}
