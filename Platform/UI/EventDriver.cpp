/*
 * Builds gestures out of single touches sent to a window, with waits between them so that timers
 * can run. The window is looked up again for each touch, so without a fixed window a gesture
 * follows a change of key window halfway; with no window at all the touch is dropped. Taps by text
 * first search the view tree and then use the same tap as the others.
 */
#include "UI/EventDriver.h"

#include <algorithm>

#include "Base/RunLoop.h"
#include "UI/Window.h"

namespace ui {

Window* currentKeyWindow();

Window* EventDriver::window() const { return window_ ? window_ : currentKeyWindow(); }

void EventDriver::wait(double seconds) {
  auto& loop = base::RunLoop::main();
  if (base::clock().isVirtual()) {
    // Only the virtual clock uses the length, with negative values raised to 0. On the real clock
    // the loop is run once with 0, whatever was asked for.
    loop.advance(std::max(0.0, seconds));
  } else {
    loop.runOnce(0);
  }
}

void EventDriver::touchDown(Point p) {
  if (Window* w = window()) w->sendTouch(TouchPhase::Began, p);
}
void EventDriver::touchMove(Point p) {
  if (Window* w = window()) w->sendTouch(TouchPhase::Moved, p);
}
void EventDriver::touchUp(Point p) {
  if (Window* w = window()) w->sendTouch(TouchPhase::Ended, p);
}
void EventDriver::touchCancel() {
  if (Window* w = window()) w->sendTouch(TouchPhase::Cancelled, Point());
}

void EventDriver::tap(Point p, double hold) {
  touchDown(p);
  wait(hold);
  touchUp(p);
  // A wait of zero after the release gives work that is already due a chance to run before the
  // caller goes on.
  wait(0);
}

void EventDriver::drag(Point from, Point to, double duration, int steps) {
  // At least one step avoids a division by zero. From x 0 to 100 in 10 steps, the third move is at
  // 30 and the tenth at exactly 100, where the finger lifts.
  steps = std::max(1, steps);
  touchDown(from);
  for (int i = 1; i <= steps; ++i) {
    wait(duration / steps);
    double f = static_cast<double>(i) / steps;
    touchMove(Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
  }
  touchUp(to);
  wait(0);
}

void EventDriver::longPress(Point p, double seconds) {
  touchDown(p);
  wait(seconds);
  touchUp(p);
  wait(0);
}

void EventDriver::shake() {
  if (Window* w = window()) w->sendMotion(EventSubtype::MotionShake);
}

namespace {

bool visible(const View& v) { return !v.isHidden() && v.alpha() > 0.01; }

// Front-most first: later subviews are above earlier ones.
View* search(View& v, const std::string& text, const Window& w) {
  // Stopping here also skips the whole subtree, so a child of a hidden view is not found.
  if (!visible(v)) return nullptr;
  const auto& subs = v.subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (View* hit = search(**it, text, w)) return hit;
  }
  if (v.visibleText() == text) {
    Rect r = v.convertRect(v.bounds(), nullptr);
    // A match wholly outside the window is passed over and the search goes on.
    if (r.intersects(w.bounds())) return &v;
  }
  return nullptr;
}

}  // namespace

View* EventDriver::findViewWithText(const std::string& text) const {
  Window* w = window();
  if (!w) return nullptr;
  // Pending layout is done first so that the search compares current frames.
  w->layoutIfNeeded();
  return search(*w, text, *w);
}

bool EventDriver::tapOnText(const std::string& text) {
  View* v = findViewWithText(text);
  if (!v) return false;
  // Aims at the part inside the window: a view from x 300 to 400 in a window 320 wide is tapped at
  // 310, not at 350.
  Rect r = v->convertRect(v->bounds(), nullptr).intersection(window()->bounds());
  tap(r.center());
  return true;
}


}  // namespace ui
