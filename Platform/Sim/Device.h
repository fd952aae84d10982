// What the simulator drives: the screen's view tree and the device's inputs.
// The front ends (window, headless script runner) speak only to this, so the
// same script runs in a window and headless, and tests drive a fake device.
#pragma once

#include <optional>
#include <string>

#include "UI/Geometry.h"

namespace ui {
class View;
}

namespace sim {

enum class Orientation { Portrait, LandscapeLeft, LandscapeRight };
enum class PinchPhase { Began, Changed, Ended };

class Device {
 public:
  virtual ~Device() = default;

  // The view the screen shows (the key window), drawn at the screen's
  // origin; null while there is none.
  virtual ui::View* screenView() = 0;

  // One finger, in window points.
  virtual void touchBegan(ui::Point p) = 0;
  virtual void touchMoved(ui::Point p) = 0;
  virtual void touchEnded(ui::Point p) = 0;
  // Two fingers about `centre` (window points): they land (Began, scale 1),
  // spread or close to `scale` of their first distance (Changed), lift (Ended).
  virtual void pinch(PinchPhase phase, ui::Point centre, double scale) {}
  // Where the frontmost visible view showing exactly `text` is (its centre in
  // window points), if any.
  virtual std::optional<ui::Point> findText(const std::string& text) = 0;

  // Typing into the first responder.
  virtual void typeText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
  virtual void returnKey() = 0;

  virtual void setOrientation(Orientation o) = 0;
  virtual Orientation orientation() const = 0;
  virtual void shake() = 0;
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
  virtual bool isInBackground() const = 0;
  virtual void openURL(const std::string& url) = 0;

  // Notifications (defaults: a device without them).
  // Whether a notification's banner is on the screen.
  virtual bool hasBanner() const { return false; }
  // Taps the banner on the screen; answers false when there is none.
  virtual bool tapBanner() { return false; }
  // Schedules a local notification `seconds` from now with that body and,
  // unless `key` is empty, userInfo {"key": key}.
  virtual void scheduleNotification(double seconds, const std::string& body, const std::string& key) {}
};

// The orientation one quarter turn to the left or right of `o`.
Orientation turnedLeft(Orientation o);
Orientation turnedRight(Orientation o);

}  // namespace sim
