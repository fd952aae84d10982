// The stand-in controls of the motion service: the feed the simulator's
// rotate keys and the tests turn the device with. The app never includes
// this header.
#pragma once

#include "Services/Motion.h"

namespace svc {

// Where the device's motion comes from.
class Motion {
 public:
  // Turns the device: the orientation changes (observers here and those of
  // ui::Device are told) and the accelerometer reads the matching gravity
  // from now on.
  static void feedOrientation(DeviceOrientation o);
  static void setOrientation(DeviceOrientation o) { feedOrientation(o); }
  // Queues one raw sample; each tick of a running accelerometer takes the
  // next queued sample, or repeats the last one when the queue is empty.
  static void pushSample(double x, double y, double z);
  // Makes the accelerometer unavailable (a device without one).
  static void setAccelerometerAvailable(bool available);
  // Back to portrait (the UI's device too), available, nothing queued, no
  // observers. Part of the device's reset (base::system::reset).
  static void reset();
};

}  // namespace svc
