// Animation building blocks: timing curves, Bézier paths and key-frame
// animations. Block animations are started through View::animate; the model
// value changes at once while a presentation value follows base::clock().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI/Geometry.h"

namespace ui {

enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

// Option bits of block animations, as the platform numbers them.
enum AnimationOptions : unsigned {
  AnimationOptionNone = 0,
  AnimationOptionAllowUserInteraction = 1u << 1,
  AnimationOptionBeginFromCurrentState = 1u << 2,
  // An animation started inside another's block takes the outer duration
  // and curve unless it overrides them.
  AnimationOptionOverrideInheritedDuration = 1u << 5,
  AnimationOptionOverrideInheritedCurve = 1u << 6,
  AnimationOptionCurveEaseInOut = 0u << 16,
  AnimationOptionCurveEaseIn = 1u << 16,
  AnimationOptionCurveEaseOut = 2u << 16,
  AnimationOptionCurveLinear = 3u << 16,
  // How one view gives way to another (a child controller transition).
  AnimationOptionTransitionNone = 0u << 20,
  AnimationOptionTransitionFlipFromLeft = 1u << 20,
  AnimationOptionTransitionFlipFromRight = 2u << 20,
  AnimationOptionTransitionCurlUp = 3u << 20,
  AnimationOptionTransitionCurlDown = 4u << 20,
  AnimationOptionTransitionCrossDissolve = 5u << 20,
  AnimationOptionTransitionFlipFromTop = 6u << 20,
  AnimationOptionTransitionFlipFromBottom = 7u << 20,
};
inline AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
  return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A cubic timing curve from (0,0) to (1,1) with two control points.
class TimingFunction {
 public:
  TimingFunction() : TimingFunction(0.42, 0, 0.58, 1) {}
  TimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
  static TimingFunction linear() { return TimingFunction(0, 0, 1, 1); }
  static TimingFunction forCurve(AnimationCurve curve);
  // Progress (0..1, may overshoot for custom curves) at time fraction t (0..1).
  double valueAt(double t) const;

 private:
  double x1_, y1_, x2_, y2_;
};

// A path of straight and cubic segments (positions of key-frame animations).
class BezierPath {
 public:
  struct Segment {
    enum Kind { Move, Line, Curve } kind;
    Point cp1, cp2, end;
  };
  BezierPath& moveTo(Point p);
  BezierPath& lineTo(Point p);
  BezierPath& curveTo(Point end, Point cp1, Point cp2);
  const std::vector<Segment>& segments() const { return segments_; }
  bool isEmpty() const { return segments_.empty(); }
  Point startPoint() const;
  Point endPoint() const;
  // The point a fraction u (0..1) of the way along the path, each drawn
  // segment taking an equal share of u (the paced mode is not needed).
  Point pointAt(double u) const;

 private:
  std::vector<Segment> segments_;
};

class KeyframeAnimation;

// Told when a layer animation stops (finished, or removed/replaced early).
class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(const KeyframeAnimation& anim) {}
  virtual void animationDidStop(const KeyframeAnimation& anim, bool finished) {}
};

// A layer animation of the position along a path or of the z rotation
// through angles; added to a layer under a key (one animation per key).
class KeyframeAnimation {
 public:
  enum class KeyPath { Position, RotationZ };

  static std::shared_ptr<KeyframeAnimation> position(BezierPath path, double duration);
  static std::shared_ptr<KeyframeAnimation> rotation(std::vector<double> radians, double duration);

  KeyPath keyPath() const { return keyPath_; }
  const BezierPath& path() const { return path_; }
  const std::vector<double>& angles() const { return angles_; }
  double duration() const { return duration_; }
  void setDuration(double d) { duration_ = d; }
  double beginDelay() const { return delay_; }
  void setBeginDelay(double d) { delay_ = d; }
  const TimingFunction& timingFunction() const { return timing_; }
  void setTimingFunction(TimingFunction t) { timing_ = t; }
  // Whether the layer keeps showing the final frame after the end (default: it
  // returns to the model value).
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool b) { removedOnCompletion_ = b; }
  // A value the owner reads back in animationDidStop ("identifier" etc.).
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string s) { identifier_ = std::move(s); }
  AnimationDelegate* delegate() const { return delegate_; }
  void setDelegate(AnimationDelegate* d) { delegate_ = d; }
  std::function<void(bool finished)> completion;

  // The position or angle at time fraction t (0..1) of the animation.
  Point positionAt(double t) const;
  double angleAt(double t) const;

 private:
  KeyPath keyPath_ = KeyPath::Position;
  BezierPath path_;
  std::vector<double> angles_;
  double duration_ = 0.25;
  double delay_ = 0;
  TimingFunction timing_ = TimingFunction::linear();
  bool removedOnCompletion_ = true;
  std::string identifier_;
  AnimationDelegate* delegate_ = nullptr;
};

// The number of view animations running now (tests and the renderer's idle check).
int runningAnimationCount();

}  // namespace ui
