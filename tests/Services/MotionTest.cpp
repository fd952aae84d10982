/*
 * Drives the motion service with scripted samples and orientations and checks what reaches its
 * observers. Time moves only when a test advances the main run loop, so sample counts follow from
 * the interval. Orientation changes are recorded at once but delivered through the loop, which has
 * to be drained before they are seen. The motion and device state is shared by the whole process,
 * so the fixture resets motion before a test and the loop after it.
 */
#include <gtest/gtest.h>

#include "Base/RunLoop.h"
#include "Base/SystemInfo.h"
#include "Services/MotionControl.h"
#include "UI/Device.h"

namespace {

using svc::Device;
using svc::DeviceOrientation;
using svc::Motion;

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::Date(1'700'000'000));
    Motion::reset();
  }
  // Clears the loop so that work a test left on it cannot run in the next one.
  void TearDown() override { base::RunLoop::main().reset(); }
};

TEST_F(MotionTest, AccelerometerSamplesFollowTheClock) {
  svc::MotionManager m;
  std::vector<svc::AccelerometerData> samples;
  m.setAccelerometerUpdateInterval(0.1);
  m.startAccelerometerUpdates([&](const svc::AccelerometerData* d, const std::optional<svc::Error>& e) {
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(e);
    samples.push_back(*d);
  });
  EXPECT_TRUE(m.isAccelerometerActive());
  // One pushed sample is used per tick, in order; once they run out, the last is delivered again.
  Motion::pushSample(-1, 0, 0);
  Motion::pushSample(0.2, 0.7, 0.1);
  base::RunLoop::main().advance(0.05);
  EXPECT_TRUE(samples.empty());
  // Brings the total to 0.35 s, so the ticks at 0.1, 0.2 and 0.3 have come: three samples.
  base::RunLoop::main().advance(0.3);
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_DOUBLE_EQ(samples[0].acceleration.x, -1);
  EXPECT_DOUBLE_EQ(samples[1].acceleration.y, 0.7);
  EXPECT_DOUBLE_EQ(samples[2].acceleration.y, 0.7) << "the last sample repeats";
  // The first sample is stamped one interval after the start, on the clock's own scale of seconds.
  EXPECT_NEAR(samples[0].timestamp, 1'700'000'000.1, 1e-6);

  // Turning the device changes what the accelerometer reads.
  Motion::feedOrientation(DeviceOrientation::landscapeRight);
  // The total is now 0.45 s, which takes in the tick at 0.4, the first after the turn.
  base::RunLoop::main().advance(0.1);
  EXPECT_DOUBLE_EQ(samples.back().acceleration.x, 1);

  m.stopAccelerometerUpdates();
  auto n = samples.size();
  base::RunLoop::main().advance(1);
  EXPECT_EQ(samples.size(), n);
  EXPECT_FALSE(m.isAccelerometerActive());
}

TEST_F(MotionTest, NoAccelerometerMeansNoSamples) {
  Motion::setAccelerometerAvailable(false);
  svc::MotionManager m;
  int calls = 0;
  EXPECT_FALSE(m.accelerometerAvailable());
  // With no accelerometer the start stays silent: the handler is not called even to report an
  // error.
  m.startAccelerometerUpdates([&](const svc::AccelerometerData*, const std::optional<svc::Error>&) { ++calls; });
  base::RunLoop::main().advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(m.isAccelerometerActive());
}

TEST_F(MotionTest, OrientationNotificationsOnlyWhileGenerated) {
  std::vector<DeviceOrientation> seen;
  auto id = Device::addOrientationObserver([&](DeviceOrientation o) { seen.push_back(o); });
  Motion::feedOrientation(DeviceOrientation::landscapeLeft);
  base::RunLoop::main().drain();
  EXPECT_TRUE(seen.empty()) << "not generating yet";
  // The orientation itself is updated without notifications being on; only the observer's call is
  // held back.
  EXPECT_EQ(Device::orientation(), DeviceOrientation::landscapeLeft);

  Device::beginGeneratingDeviceOrientationNotifications();
  Motion::feedOrientation(DeviceOrientation::portraitUpsideDown);
  EXPECT_TRUE(seen.empty()) << "delivered on the main loop, not inside the feed";
  Motion::feedOrientation(DeviceOrientation::portraitUpsideDown);  // no change, no notification
  Motion::feedOrientation(DeviceOrientation::faceUp);
  base::RunLoop::main().drain();
  // Both changes arrive, in the order fed: the queue does not collapse them into the latest one.
  EXPECT_EQ(seen, (std::vector<DeviceOrientation>{DeviceOrientation::portraitUpsideDown, DeviceOrientation::faceUp}));
  EXPECT_EQ(static_cast<int>(Device::orientation()), 5);
  EXPECT_EQ(ui::Device::currentDevice().orientation(), ui::DeviceOrientation::FaceUp) << "the UI's device follows";

  Device::removeOrientationObserver(id);
  Motion::feedOrientation(DeviceOrientation::portrait);
  base::RunLoop::main().drain();
  EXPECT_EQ(seen.size(), 2u);
}

// A turned device stays turned across a relaunch of the app, but the
// device's reset (the shared test main's, after every test) sets it upright
// again, the UI's device with it, so no test inherits another's turn.
TEST_F(MotionTest, TheDeviceResetPutsTheDeviceUpright) {
  Device::beginGeneratingDeviceOrientationNotifications();
  // The orientation, the generating flag, the accelerometer's presence and the version are all
  // changed first, so that one reset has to restore all four.
  Motion::setAccelerometerAvailable(false);
  Motion::feedOrientation(DeviceOrientation::landscapeLeft);
  base::system::setVersion("7.0");
  // This is the system's reset, not Motion::reset(), so it has to reach the motion service and
  // both device classes too.
  base::system::reset();
  EXPECT_EQ(Device::orientation(), DeviceOrientation::portrait);
  EXPECT_EQ(ui::Device::currentDevice().orientation(), ui::DeviceOrientation::Portrait);
  EXPECT_FALSE(Device::isGeneratingDeviceOrientationNotifications());
  EXPECT_TRUE(svc::MotionManager::isAccelerometerAvailable());
  EXPECT_NE(base::system::version(), "7.0") << "the device's other facts go back as before";
}

}  // namespace
