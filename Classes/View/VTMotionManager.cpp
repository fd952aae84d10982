/*
 * Reports orientation changes to a list of listeners from one of two sources, chosen by
 * isIgnoreLockOrientation_ at start. Device notifications are forwarded as they come, while
 * accelerometer readings are classified and must repeat before they count. Both sources call back
 * through the shared manager and end in orientationDidChanged. Adding a listener does not start a
 * source; startOrientationNotification has to be called as well.
 */
#include "View/VTMotionManager.h"

#include <algorithm>

#include "Base/SharedManager.h"

VTMotionManager& VTMotionManager::sharedManager() {
  return base::sharedManager<VTMotionManager>([] { return new VTMotionManager(); });
}

VTMotionManager::~VTMotionManager() { stopOrientationNotification(); }

void VTMotionManager::addDelegate(VTMotionManagerDelegate* listener) { delgateList_.push_back(listener); }

void VTMotionManager::removeDelegate(VTMotionManagerDelegate* listener) {
  auto it = std::remove(delgateList_.begin(), delgateList_.end(), listener);
  // An unknown listener changes nothing, so removing one from an empty list does not stop a
  // running source.
  if (it == delgateList_.end()) return;
  delgateList_.erase(it, delgateList_.end());
  if (delgateList_.empty()) stopOrientationNotification();
}

void VTMotionManager::startOrientationNotification() {
  if (!isIgnoreLockOrientation_) {
    // Guards against a second start, so each begin is matched by the single end in
    // stopOrientationNotification.
    if (!observer_) {
      svc::Device::beginGeneratingDeviceOrientationNotifications();
      observer_ = svc::Device::addOrientationObserver([](svc::DeviceOrientation o) {
        VTMotionManager::sharedManager().deviceOrientationDidChange(o);
      });
    }
    return;
  }
  if (!motionManager_) motionManager_ = std::make_unique<svc::MotionManager>();
  if (!motionManager_->accelerometerAvailable()) return;
  motionManager_->setAccelerometerUpdateInterval(kUpdateInterval);
  motionManager_->startAccelerometerUpdates(
      [](const svc::AccelerometerData* data, const std::optional<svc::Error>&) {
        VTMotionManager::sharedManager().accelerometerUpdateHandler(data);
      });
}

void VTMotionManager::stopOrientationNotification() {
  // Both sources are checked, whatever the flag says now, because it may have changed since the
  // start.
  if (observer_) {
    svc::Device::removeOrientationObserver(*observer_);
    svc::Device::endGeneratingDeviceOrientationNotifications();
    observer_.reset();
  }
  if (motionManager_ && motionManager_->isAccelerometerActive()) motionManager_->stopAccelerometerUpdates();
}

void VTMotionManager::orientationDidChanged(int orientation) {
  // A copy: a listener may remove itself while it is told.
  const auto listeners = delgateList_;
  for (VTMotionManagerDelegate* listener : listeners) listener->orientationDidChanged(orientation);
}

void VTMotionManager::deviceOrientationDidChange(svc::DeviceOrientation orientation) {
  // Skips the repeat filter and leaves motionOrientation_ as it was.
  orientationDidChanged(static_cast<int>(orientation));
}

int VTMotionManager::classify(const svc::AccelerometerData* data) {
  if (!data) return 0;
  const svc::Acceleration& a = data->acceleration;
  // The face thresholds are single-precision 0.9 compared with the double reading.
  const double face = static_cast<double>(0.9f);
  // The face tests come first, so z = -0.95 with y = -0.6 gives 5, not 1. As 0.9f is slightly
  // below 0.9, a reading of exactly 0.9 already counts as 6.
  if (a.z < -face) return 5;
  if (a.z > face) return 6;
  if (a.y < -0.5) return 1;
  if (a.y > 0.5) return 2;
  if (a.x < -0.5) return 3;
  if (a.x > 0.5) return 4;
  return 0;
}

void VTMotionManager::accelerometerUpdateHandler(const svc::AccelerometerData* data) {
  // A missing reading classifies as 0 and so breaks a run of another orientation.
  const int orientation = classify(data);
  if (orientation == bufferOrientation_) {
    ++motionCount_;
  } else {
    bufferOrientation_ = orientation;
    motionCount_ = 1;
  }
  // Equality makes a run report only at its third reading, however long it lasts. The second test
  // drops a return to the known orientation: 3, 3, 3, 0, 3, 3, 3 reports 3 once. As
  // motionOrientation_ starts at 1, an initial run of 1 is not reported.
  if (motionCount_ == kStableReadings && bufferOrientation_ != motionOrientation_) {
    motionOrientation_ = bufferOrientation_;
    orientationDidChanged(motionOrientation_);
  }
}
