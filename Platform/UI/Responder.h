// Responders, touches and events. Touches reach the view the window's
// hit-test finds; a view that does not handle them passes them to its next
// responder (its controller, then its superview).
#pragma once

#include <memory>
#include <vector>

#include "UI/Geometry.h"

namespace ui {

class View;
class Window;
class Responder;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

class Touch {
 public:
  TouchPhase phase() const { return phase_; }
  double timestamp() const { return timestamp_; }
  int tapCount() const { return tapCount_; }
  // The view the touch began in (kept for the whole sequence) and its window.
  View* view() const { return view_; }
  Window* window() const { return window_; }
  // Where the touch is, in `v`'s coordinates (the window's when null).
  Point locationInView(const View* v) const;
  Point previousLocationInView(const View* v) const;
  // In window coordinates.
  Point windowLocation() const { return location_; }

  // Set by the window while it delivers a sequence.
  void setPhase(TouchPhase p) { phase_ = p; }
  void setTimestamp(double t) { timestamp_ = t; }
  void setTapCount(int n) { tapCount_ = n; }
  void setView(View* v) { view_ = v; }
  void setWindow(Window* w) { window_ = w; }
  void moveTo(Point windowPoint) { previous_ = location_; location_ = windowPoint; }
  void setInitialLocation(Point windowPoint) { previous_ = location_ = windowPoint; }

 private:
  TouchPhase phase_ = TouchPhase::Began;
  double timestamp_ = 0;
  int tapCount_ = 1;
  View* view_ = nullptr;
  Window* window_ = nullptr;
  Point location_, previous_;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

enum class EventType { Touches = 0, Motion = 1 };
enum class EventSubtype { None = 0, MotionShake = 1 };

struct Event {
  EventType type = EventType::Touches;
  EventSubtype subtype = EventSubtype::None;
  double timestamp = 0;
  TouchSet allTouches;
};

class Responder {
 public:
  Responder() = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  virtual ~Responder();

  virtual Responder* nextResponder() const { return nullptr; }

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // Answers whether this responder is now the first responder.
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const { return firstResponder() == this; }
  // The one first responder of the process, if any.
  static Responder* firstResponder();

  // Default: pass to the next responder.
  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
  virtual void motionBegan(EventSubtype motion, const Event& event);
  virtual void motionEnded(EventSubtype motion, const Event& event);
  virtual void motionCancelled(EventSubtype motion, const Event& event);
};

}  // namespace ui
