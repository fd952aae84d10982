// The orientation source of the screens that turn to landscape: either the
// platform's device-orientation notifications (which respect the user's
// rotation lock) or the accelerometer read directly, so that a screen can
// turn even while the lock is on. A new accelerometer orientation is
// reported after three equal readings in a row, once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Services/Motion.h"

class VTMotionManagerDelegate {
 public:
  virtual ~VTMotionManagerDelegate() = default;
  // The platform's device orientation number (0 none ... 6 face down).
  virtual void orientationDidChanged(int orientation) = 0;
};

class VTMotionManager {
 public:
  static constexpr double kUpdateInterval = 0.1;
  static constexpr int kStableReadings = 3;

  static VTMotionManager& sharedManager();
  ~VTMotionManager();

  bool isIgnoreLockOrientation() const { return isIgnoreLockOrientation_; }
  // Takes effect at the next start.
  void setIsIgnoreLockOrientation(bool on) { isIgnoreLockOrientation_ = on; }
  // Listeners are not owned; one added twice hears each report twice.
  void addDelegate(VTMotionManagerDelegate* listener);
  // Removes every entry of the listener; the source stops with the last one.
  void removeDelegate(VTMotionManagerDelegate* listener);
  void startOrientationNotification();
  void stopOrientationNotification();
  void orientationDidChanged(int orientation);
  void deviceOrientationDidChange(svc::DeviceOrientation orientation);
  // One accelerometer reading (null: a missing reading).
  void accelerometerUpdateHandler(const svc::AccelerometerData* data);
  // The orientation of one reading, thresholds tested in a fixed order.
  static int classify(const svc::AccelerometerData* data);

  int motionOrientation() const { return motionOrientation_; }
  int bufferOrientation() const { return bufferOrientation_; }
  int motionCount() const { return motionCount_; }
  bool isAccelerometerRunning() const { return motionManager_ && motionManager_->isAccelerometerActive(); }
  bool isObservingDevice() const { return observer_.has_value(); }
  const std::vector<VTMotionManagerDelegate*>& delgateList() const { return delgateList_; }

 private:
  VTMotionManager() = default;

  bool isIgnoreLockOrientation_ = true;
  int motionOrientation_ = 1;
  int bufferOrientation_ = 0;
  int motionCount_ = 0;
  std::vector<VTMotionManagerDelegate*> delgateList_;
  std::unique_ptr<svc::MotionManager> motionManager_;
  std::optional<svc::Device::ObserverId> observer_;
};
