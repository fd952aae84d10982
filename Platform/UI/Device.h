// The device: its physical orientation (fed by the motion service) and the
// observers that follow it.
#pragma once

#include <functional>
#include <map>

namespace ui {

// Numbered as the platform numbers them.
enum class DeviceOrientation {
  Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6,
};

class Device {
 public:
  static Device& currentDevice();

  DeviceOrientation orientation() const { return orientation_; }
  // Observers hear only real changes; values outside 0..6 are ignored.
  void setOrientation(DeviceOrientation o);
  void setOrientation(int platformValue);

  using Observer = std::function<void(DeviceOrientation)>;
  int addObserver(Observer observer);
  void removeObserver(int id);

  void reset();

 private:
  DeviceOrientation orientation_ = DeviceOrientation::Portrait;
  std::map<int, Observer> observers_;
  int nextId_ = 1;
};

}  // namespace ui
