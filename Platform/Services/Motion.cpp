/*
 * Simulates the accelerometer and the device orientation from one shared state. Motion's feed
 * functions change that state, each running MotionManager reads it on a repeating main-loop task,
 * and Device passes orientation changes to its observers. Turning the device replaces the current
 * reading at once, while observers are told later through the main run loop.
 */
#include "Services/Motion.h"

#include <algorithm>
#include <deque>
#include <map>

#include "Base/RunLoop.h"
#include "Base/SystemInfo.h"
#include "Services/MotionControl.h"
#include "UI/Device.h"

namespace svc {

namespace {

struct MotionState {
  DeviceOrientation orientation = DeviceOrientation::portrait;
  Acceleration current = gravityFor(DeviceOrientation::portrait);
  std::deque<Acceleration> queued;
  bool available = true;
  int generating = 0;
  Device::ObserverId nextObserver = 1;
  std::map<Device::ObserverId, std::function<void(DeviceOrientation)>> observers;
};

// Main thread only, like the rest of the device's motion. The device's
// orientation outlives a relaunch of the app; the device's reset (between
// tests) puts it back upright.
MotionState& state() {
  // Created on first use, when the reset step is also registered, and never deleted, so it stays
  // usable while other statics are destroyed.
  static MotionState* s = [] {
    base::system::addResetStep([] { Motion::reset(); });
    return new MotionState();
  }();
  return *s;
}

}  // namespace

Acceleration gravityFor(DeviceOrientation o) {
  switch (o) {
    case DeviceOrientation::portrait: return {0, -1, 0};
    case DeviceOrientation::portraitUpsideDown: return {0, 1, 0};
    case DeviceOrientation::landscapeLeft: return {-1, 0, 0};
    case DeviceOrientation::landscapeRight: return {1, 0, 0};
    case DeviceOrientation::faceUp: return {0, 0, -1};
    case DeviceOrientation::faceDown: return {0, 0, 1};
    case DeviceOrientation::unknown: break;
  }
  // Held at an angle no orientation claims.
  return {0.35, -0.35, -0.35};
}

// ---- MotionManager --------------------------------------------------------

MotionManager::MotionManager() = default;

// The repeating task holds a bare this and has to be cancelled before the object goes.
MotionManager::~MotionManager() { stopAccelerometerUpdates(); }

bool MotionManager::isAccelerometerAvailable() { return state().available; }

void MotionManager::setAccelerometerUpdateInterval(double seconds) {
  // The hardware does not go faster than 100 samples a second.
  interval_ = std::max(0.01, seconds);
  // A scheduled task keeps its interval, so a running one is replaced. If the accelerometer has
  // become unavailable meanwhile, the start is refused and updates stay stopped.
  if (task_) {
    auto h = handler_;
    stopAccelerometerUpdates();
    startAccelerometerUpdates(h);
  }
}

// Without an accelerometer this returns without calling the handler. Stopping first keeps each
// manager to one task.
void MotionManager::startAccelerometerUpdates(AccelerometerHandler handler) {
  if (!isAccelerometerAvailable()) return;
  stopAccelerometerUpdates();
  handler_ = std::move(handler);
  task_ = base::RunLoop::main().scheduleRepeating(interval_, [this] { tick(); }, base::TimerModes::Common);
}

// A task_ of 0 means stopped. handler_ is left in place, so a handler may stop its own updates
// while it runs.
void MotionManager::stopAccelerometerUpdates() {
  if (task_) base::RunLoop::main().cancel(task_);
  task_ = 0;
}

// The queue and the current reading are shared by the managers, so with two running each tick
// takes a sample of its own from the queue.
void MotionManager::tick() {
  auto& s = state();
  if (!s.queued.empty()) {
    s.current = s.queued.front();
    s.queued.pop_front();
  }
  // Lives only for this call; a handler that needs the data later must copy it.
  AccelerometerData d{s.current, base::Date::now().secondsSince1970()};
  if (handler_) handler_(&d, std::nullopt);
}

// ---- Device ---------------------------------------------------------------

DeviceOrientation Device::orientation() { return state().orientation; }

// Calls are counted, so notifications go on until each begin has its end. Surplus ends are ignored
// at zero.
void Device::beginGeneratingDeviceOrientationNotifications() { ++state().generating; }

void Device::endGeneratingDeviceOrientationNotifications() {
  if (state().generating > 0) --state().generating;
}

bool Device::isGeneratingDeviceOrientationNotifications() { return state().generating > 0; }

Device::ObserverId Device::addOrientationObserver(std::function<void(DeviceOrientation)> fn) {
  auto id = state().nextObserver++;
  state().observers[id] = std::move(fn);
  return id;
}

void Device::removeOrientationObserver(ObserverId id) { state().observers.erase(id); }

// ---- Motion feed ----------------------------------------------------------

void Motion::feedOrientation(DeviceOrientation o) {
  auto& s = state();
  s.current = gravityFor(o);
  // Happens even when the orientation stays the same: samples still waiting are dropped in favour
  // of the resting gravity.
  s.queued.clear();
  if (o == s.orientation) return;
  s.orientation = o;
  // The UI's device follows the same physical orientation.
  ui::Device::currentDevice().setOrientation(static_cast<int>(o));
  if (s.generating == 0) return;
  base::RunLoop::main().post([o] {
    // Observers may remove themselves while being told.
    std::vector<Device::ObserverId> ids;
    // Taken when the posted task runs, so observers added since the turn are told too. The second
    // lookup skips those removed by an observer called earlier.
    for (auto& [id, fn] : state().observers) ids.push_back(id);
    for (auto id : ids) {
      auto it = state().observers.find(id);
      if (it != state().observers.end()) it->second(o);
    }
  });
}

void Motion::pushSample(double x, double y, double z) { state().queued.push_back({x, y, z}); }

// Looked at only when updates start; a task already running goes on ticking.
void Motion::setAccelerometerAvailable(bool available) { state().available = available; }

// Observers here are not told. Their ids start again at 1, so an id from before the reset must not
// be used to remove an observer afterwards.
void Motion::reset() {
  auto& s = state();
  s = MotionState();
  ui::Device::currentDevice().setOrientation(static_cast<int>(s.orientation));
}

}  // namespace svc
