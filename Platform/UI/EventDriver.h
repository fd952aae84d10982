// Injects touches into a window as a finger would: for tests, the simulator
// and scripts. Every gesture goes through Window::sendTouch and hit-testing.
// With the virtual clock, held and dragged touches move the clock.
#pragma once

#include <string>

#include "UI/Geometry.h"

namespace ui {

class View;
class Window;

class EventDriver {
 public:
  // Drives `window`, or the key window when null.
  explicit EventDriver(Window* window = nullptr) : window_(window) {}

  Window* window() const;

  void touchDown(Point p);
  void touchMove(Point p);
  void touchUp(Point p);
  void touchCancel();

  // Down and up at one point, `hold` seconds apart.
  void tap(Point p, double hold = 0.05);
  // Taps the middle of the front-most visible view that shows exactly this
  // text (a label's text or a button's title). Answers whether one was found.
  bool tapOnText(const std::string& text);
  // Finds that view without tapping it.
  View* findViewWithText(const std::string& text) const;
  // Down at `from`, `steps` moves spread over `duration` seconds, up at `to`.
  void drag(Point from, Point to, double duration = 0.3, int steps = 10);
  // Down, held for `seconds` (timers run meanwhile), up.
  void longPress(Point p, double seconds = 1.0);
  // A shake of the device.
  void shake();

  // Moves the clock (virtual) or runs due work (real) for `seconds`.
  static void wait(double seconds);

 private:
  Window* window_;
};

}  // namespace ui
