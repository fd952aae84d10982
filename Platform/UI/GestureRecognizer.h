// Gesture recognisers: tap, long press, pan and pinch. The window feeds them the
// touches of a sequence before the hit view; one that recognises cancels the
// view's touches and the other recognisers, unless a delegate lets them run
// together.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "UI/Geometry.h"
#include "UI/Responder.h"

namespace ui {

class View;
class GestureRecognizer;

enum class GestureRecognizerState { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };
inline constexpr GestureRecognizerState kGestureRecognized = GestureRecognizerState::Ended;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& g) { return true; }
  virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& g, GestureRecognizer& other) {
    return false;
  }
  virtual bool shouldReceiveTouch(GestureRecognizer& g, const Touch& touch) { return true; }
};

class GestureRecognizer {
 public:
  using Action = std::function<void(GestureRecognizer&)>;
  explicit GestureRecognizer(Action action = {});
  virtual ~GestureRecognizer();

  void addTarget(Action action) { actions_.push_back(std::move(action)); }
  GestureRecognizerState state() const { return state_; }
  View* view() const { return view_; }
  void setView(View* v) { view_ = v; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool b) { cancelsTouchesInView_ = b; }
  GestureRecognizerDelegate* delegate() const { return delegate_; }
  void setDelegate(GestureRecognizerDelegate* d) { delegate_ = d; }
  // Where the current touch is, in `v`'s coordinates.
  Point locationInView(const View* v) const;
  bool isActive() const {
    return state_ == GestureRecognizerState::Possible || state_ == GestureRecognizerState::Began ||
           state_ == GestureRecognizerState::Changed;
  }
  // Whether it has recognised during this sequence (Began, Changed, Ended).
  bool hasRecognized() const { return recognized_; }

  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
  // Back to Possible for the next sequence.
  virtual void reset();

  // Moves the state and runs the actions; the window arbitrates conflicts
  // through the hook it installs.
  void setState(GestureRecognizerState s);
  // Installed by the window for the length of a sequence: asked before a
  // recogniser begins; answers false to stop it (it then fails).
  std::function<bool(GestureRecognizer&)> willRecognize;

 protected:
  std::shared_ptr<Touch> touch_;

 private:
  std::vector<Action> actions_;
  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  View* view_ = nullptr;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool recognized_ = false;
  GestureRecognizerDelegate* delegate_ = nullptr;
};

class TapGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int n) { taps_ = n; }
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  int taps_ = 1;
  Point start_;
};

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  ~LongPressGestureRecognizer() override;
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double s) { minimumPressDuration_ = s; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double d) { allowableMovement_ = d; }
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  void cancelTimer();
  double minimumPressDuration_ = 0.5;
  double allowableMovement_ = 10;
  unsigned long long timer_ = 0;
  Point start_;
};

class PanGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  // Movement since the pan began, in `v`'s coordinates (the superview's axes when null).
  Point translationInView(const View* v) const;
  void setTranslation(Point t, const View* v);
  // Points per second, from the latest moves.
  Point velocityInView(const View* v) const;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  Point start_;        // window point where translation is zero
  Point last_, prev_;  // window points of the latest two moves
  double lastTime_ = 0, prevTime_ = 0;
};

class Window;

// Two fingers moving apart or together about a point. The window drives it
// (Window::sendPinch, which the simulator's pinch calls); one finger's
// touches leave it alone.
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  // The fingers' distance over their distance when they landed.
  double scale() const { return scale_; }
  void setScale(double s) { scale_ = s; }
  // How fast the scale changes, per second, from the latest change.
  double velocity() const { return velocity_; }

  void touchesBegan(const TouchSet&, const Event&) override {}
  void touchesMoved(const TouchSet&, const Event&) override {}
  void touchesEnded(const TouchSet&, const Event&) override {}
  void touchesCancelled(const TouchSet&, const Event&) override {}
  void reset() override;

  // From the window: the fingers land about `centre` (window points) and
  // the recogniser begins unless its delegate or view refuses; they spread
  // or close to `scale`; they lift (or the pinch is called off).
  void pinchBegan(Point centre, Window* window);
  void pinchChanged(double scale);
  void pinchEnded(bool cancelled);

 private:
  double scale_ = 1;
  double velocity_ = 0;
  double lastTime_ = 0;
};

}  // namespace ui
