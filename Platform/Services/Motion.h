// Motion: the accelerometer and the device orientation. Samples and
// orientation changes arrive on the main run loop; the simulator's rotate
// keys and the tests drive them through Services/MotionControl.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Services/Error.h"

namespace svc {

// The platform's numbers.
enum class DeviceOrientation : int {
  unknown = 0,
  portrait = 1,
  portraitUpsideDown = 2,
  landscapeLeft = 3,
  landscapeRight = 4,
  faceUp = 5,
  faceDown = 6,
};

// Gravity in g along the device axes.
struct Acceleration {
  double x = 0, y = 0, z = 0;
};

struct AccelerometerData {
  Acceleration acceleration;
  double timestamp = 0;  // clock seconds
};

// The gravity a device at rest in that orientation reads.
Acceleration gravityFor(DeviceOrientation o);

using AccelerometerHandler = std::function<void(const AccelerometerData* data, const std::optional<Error>& error)>;

class MotionManager {
 public:
  MotionManager();
  ~MotionManager();
  MotionManager(const MotionManager&) = delete;
  MotionManager& operator=(const MotionManager&) = delete;

  static bool isAccelerometerAvailable();
  bool accelerometerAvailable() const { return isAccelerometerAvailable(); }
  double accelerometerUpdateInterval() const { return interval_; }
  void setAccelerometerUpdateInterval(double seconds);

  // One sample every interval of clock time, on the main run loop.
  void startAccelerometerUpdates(AccelerometerHandler handler);
  void stopAccelerometerUpdates();
  bool isAccelerometerActive() const { return task_ != 0; }

 private:
  void tick();
  double interval_ = 0.1;
  AccelerometerHandler handler_;
  std::uint64_t task_ = 0;
};

// The device itself: its orientation and the change notifications.
class Device {
 public:
  using ObserverId = std::uint64_t;

  static DeviceOrientation orientation();
  static void beginGeneratingDeviceOrientationNotifications();
  static void endGeneratingDeviceOrientationNotifications();
  static bool isGeneratingDeviceOrientationNotifications();

  // Called on the main run loop after each change while notifications are
  // generated, with the new orientation.
  static ObserverId addOrientationObserver(std::function<void(DeviceOrientation)> fn);
  static void removeOrientationObserver(ObserverId id);
};

}  // namespace svc
