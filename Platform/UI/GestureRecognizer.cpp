/*
 * Turns the touches of a sequence into state changes and runs the registered actions on them. The
 * base class holds the touch, the state and the actions; tap, long press and pan override the
 * touch handlers, measure movement in window points and report through setState, where the
 * delegate and the window's hook can refuse a start. Long press is also moved on by a run loop
 * timer, and pinch ignores touches and is fed through pinchBegan, pinchChanged and pinchEnded, in
 * that order. A recogniser that has ended or failed stays so until reset puts it back to Possible.
 */
#include "UI/GestureRecognizer.h"

#include <cmath>

#include "Base/RunLoop.h"
#include "UI/View.h"

namespace ui {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
double nowSeconds() { return base::clock().now().secondsSince1970(); }
constexpr double kTapSlop = 10;
// The pan test includes its limit and the tap test does not: a move from (0, 0) to (6, 8) is
// exactly 10 long, so a pan begins while a tap is still possible.
constexpr double kPanHysteresis = 10;
}  // namespace

GestureRecognizer::GestureRecognizer(Action action) {
  if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool e) {
  enabled_ = e;
  // Going through setState lets the actions hear that a gesture under way has stopped. In other
  // states only the flag changes.
  if (!e && (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)) {
    setState(GestureRecognizerState::Cancelled);
  }
}

Point GestureRecognizer::locationInView(const View* v) const {
  // Before the first touch and after reset there is no touch, and the answer is the origin.
  return touch_ ? touch_->locationInView(v) : Point();
}

void GestureRecognizer::setState(GestureRecognizerState s) {
  // A tap goes straight from Possible to Ended, so Ended needs the same permission as Began. Ended
  // after Began or Changed is not asked about again.
  bool starting = (s == GestureRecognizerState::Began || s == GestureRecognizerState::Ended) &&
                  state_ == GestureRecognizerState::Possible;
  if (starting) {
    bool allowed = !delegate_ || delegate_->gestureRecognizerShouldBegin(*this);
    // The hook is asked only once the delegate has agreed, so the window never arbitrates for a
    // recogniser that would not begin anyway.
    if (allowed && willRecognize) allowed = willRecognize(*this);
    if (!allowed) {
      // A refusal runs no actions. Callers must not assume that the state they asked for was
      // reached.
      state_ = GestureRecognizerState::Failed;
      return;
    }
    recognized_ = true;
  }
  state_ = s;
  if (s == GestureRecognizerState::Failed || s == GestureRecognizerState::Possible) return;
  // An action may call addTarget, which can reallocate actions_, so the loop runs over a copy. The
  // state is already stored, so actions read the new one.
  auto actions = actions_;
  for (auto& a : actions) a(*this);
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  // Only the first touch of the set is followed; an empty set keeps the earlier one.
  if (!touches.empty()) touch_ = touches.front();
}
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed) {
    setState(GestureRecognizerState::Cancelled);
  } else if (state_ == GestureRecognizerState::Possible) {
    state_ = GestureRecognizerState::Failed;
  }
}

void GestureRecognizer::reset() {
  // Set directly, so the return to Possible bypasses the permission checks and the actions.
  state_ = GestureRecognizerState::Possible;
  recognized_ = false;
  touch_.reset();
}

// --- Tap ---

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& e) {
  // The base call comes first because it sets touch_, which the next line reads.
  GestureRecognizer::touchesBegan(touches, e);
  if (touch_) start_ = touch_->windowLocation();
}

void TapGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
  if (state() == GestureRecognizerState::Possible && touch_ && distance(touch_->windowLocation(), start_) > kTapSlop) {
    setState(GestureRecognizerState::Failed);
  }
}

void TapGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  if (state() != GestureRecognizerState::Possible || !touch_) return;
  // With two taps required, a lift with a count of 1 leaves the state at Possible and a count of 2
  // recognises. Higher counts pass too.
  if (touch_->tapCount() >= taps_) setState(GestureRecognizerState::Ended);
}

// --- Long press ---

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

// A timer_ of 0 means none is pending. The callback holds a bare `this`, so the destructor has to
// come through here before the object goes.
void LongPressGestureRecognizer::cancelTimer() {
  if (timer_) base::RunLoop::main().cancel(timer_);
  timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& e) {
  GestureRecognizer::touchesBegan(touches, e);
  if (!touch_) return;
  start_ = touch_->windowLocation();
  // A new touch restarts the wait, so two timers never run at once.
  cancelTimer();
  timer_ = base::RunLoop::main().callAfter(minimumPressDuration_, [this] {
    // This timer is spent; clearing its id keeps cancelTimer from cancelling it later.
    timer_ = 0;
    if (state() == GestureRecognizerState::Possible) setState(GestureRecognizerState::Began);
  });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
  if (!touch_) return;
  if (state() == GestureRecognizerState::Possible) {
    // Movement counts only while waiting. Once the press has begun, the finger may go any distance
    // and each move reports Changed.
    if (distance(touch_->windowLocation(), start_) > allowableMovement_) {
      cancelTimer();
      setState(GestureRecognizerState::Failed);
    }
  } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    setState(GestureRecognizerState::Changed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  cancelTimer();
  if (state() == GestureRecognizerState::Possible) {
    setState(GestureRecognizerState::Failed);
  } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    setState(GestureRecognizerState::Ended);
  }
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& t, const Event& e) {
  cancelTimer();
  GestureRecognizer::touchesCancelled(t, e);
}

void LongPressGestureRecognizer::reset() {
  // A timer left from the last sequence could otherwise fire in the next one and begin the press
  // too early.
  cancelTimer();
  GestureRecognizer::reset();
}

// --- Pan ---

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& e) {
  GestureRecognizer::touchesBegan(touches, e);
  if (!touch_) return;
  // With all three points equal, translation and velocity are zero until the first move.
  start_ = last_ = prev_ = touch_->windowLocation();
  lastTime_ = prevTime_ = nowSeconds();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
  if (!touch_) return;
  // The old sample is kept before the new one is read. This also happens while still Possible, so
  // velocity is already known when the pan begins.
  prev_ = last_;
  prevTime_ = lastTime_;
  last_ = touch_->windowLocation();
  lastTime_ = nowSeconds();
  if (state() == GestureRecognizerState::Possible) {
    if (distance(last_, start_) >= kPanHysteresis) {
      // Translation counts from where the finger was when the pan was recognised.
      start_ = last_;
      setState(GestureRecognizerState::Began);
    }
  } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    setState(GestureRecognizerState::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  if (state() == GestureRecognizerState::Possible) {
    setState(GestureRecognizerState::Failed);
  } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
    setState(GestureRecognizerState::Ended);
  }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& t, const Event& e) { GestureRecognizer::touchesCancelled(t, e); }

void PanGestureRecognizer::reset() {
  GestureRecognizer::reset();
  start_ = last_ = prev_ = Point();
  lastTime_ = prevTime_ = 0;
}

namespace {
// Converts both ends and subtracts, so the view's position cancels out and only its scale and
// rotation affect the result. A null view means window axes.
Point vectorIn(const View* v, Point from, Point to) {
  if (!v) return to - from;
  return v->convertPointFrom(to, nullptr) - v->convertPointFrom(from, nullptr);
}
}  // namespace

Point PanGestureRecognizer::translationInView(const View* v) const {
  return vectorIn(v ? v : (view() ? view()->superview() : nullptr), start_, last_);
}

void PanGestureRecognizer::setTranslation(Point t, const View* v) {
  const View* ref = v ? v : (view() ? view()->superview() : nullptr);
  Point windowT = t;
  if (ref) windowT = ref->convertPoint(t, nullptr) - ref->convertPoint(Point(), nullptr);
  // Moves the zero point rather than storing a translation. With last_ at (100, 50) and unscaled
  // axes, setting (30, 0) puts start_ at (70, 50), and later moves add to the 30.
  start_ = last_ - windowT;
}

Point PanGestureRecognizer::velocityInView(const View* v) const {
  double dt = lastTime_ - prevTime_;
  // True before any move, or when two moves share one clock reading; it avoids dividing by zero.
  // Otherwise 10 points in 0.02 seconds give 500 per second.
  if (dt <= 0) return Point();
  Point d = vectorIn(v ? v : (view() ? view()->superview() : nullptr), prev_, last_);
  return Point(d.x / dt, d.y / dt);
}

// --- Pinch ---

void PinchGestureRecognizer::reset() {
  GestureRecognizer::reset();
  scale_ = 1;
  velocity_ = 0;
}

void PinchGestureRecognizer::pinchBegan(Point centre, Window* window) {
  // A pinch gets no real touch, so one is made at the centre for locationInView to report.
  // pinchChanged does not move it.
  touch_ = std::make_shared<Touch>();
  touch_->setWindow(window);
  touch_->setView(view());
  touch_->setInitialLocation(centre);
  touch_->setTimestamp(nowSeconds());
  scale_ = 1;
  velocity_ = 0;
  lastTime_ = nowSeconds();
  // The view is asked here, before setState puts the same question to the delegate and the hook.
  if (view() && !view()->gestureRecognizerShouldBegin(*this)) {
    setState(GestureRecognizerState::Failed);
    return;
  }
  setState(GestureRecognizerState::Began);
}

void PinchGestureRecognizer::pinchChanged(double scale) {
  if (state() != GestureRecognizerState::Began && state() != GestureRecognizerState::Changed) return;
  double now = nowSeconds();
  // Needs the old scale_ and lastTime_, so it runs before both are replaced: from 1 to 1.5 in 0.25
  // seconds gives 2. With no time passed the previous velocity stays.
  if (now > lastTime_) velocity_ = (scale - scale_) / (now - lastTime_);
  lastTime_ = now;
  scale_ = scale;
  setState(GestureRecognizerState::Changed);
}

void PinchGestureRecognizer::pinchEnded(bool cancelled) {
  if (state() != GestureRecognizerState::Began && state() != GestureRecognizerState::Changed) return;
  setState(cancelled ? GestureRecognizerState::Cancelled : GestureRecognizerState::Ended);
}

}  // namespace ui
