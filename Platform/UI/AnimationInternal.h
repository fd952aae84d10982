// Internal: the block animations a view runs (shared by View.cpp and Animation.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "UI/Animation.h"
#include "UI/Color.h"
#include "UI/Geometry.h"

namespace ui {

class View;

namespace detail {

enum class Prop { Center, Bounds, Transform, Alpha, Background };
using PropValue = std::variant<Point, Rect, AffineTransform, double, Color>;

struct PropertyAnimation;

// One animation block or one begin/commit pair: its completion runs once,
// when the last of its property animations ends.
struct AnimationGroup {
  std::string name;
  std::function<void(bool)> completion;
  std::function<void(const std::string&, bool)> didStop;
  std::vector<std::weak_ptr<PropertyAnimation>> members;
  unsigned long long timerId = 0;
  bool interrupted = false;
  bool done = false;
};

struct PropertyAnimation {
  View* view = nullptr;
  Prop prop = Prop::Alpha;
  PropValue from, to;
  double start = 0;  // clock seconds the change begins (after the delay)
  double duration = 0;
  TimingFunction timing;
  // Held weakly: the group (and the completion in it, which often holds the
  // animated view's screen) belongs to the run loop's timer that ends it, so
  // a view never keeps itself alive through its own animation.
  std::weak_ptr<AnimationGroup> group;
  bool active = true;

  PropValue valueAt(double now) const;
};

// Called by views when a model property is set: starts an animation when a
// block is open, otherwise stops a running one of that property.
void propertyWillChange(View& view, Prop prop, const PropValue& from, const PropValue& to);
// Ends the property animation early (finished = false for its group).
void interrupt(const std::shared_ptr<PropertyAnimation>& anim);
double nowSeconds();

}  // namespace detail
}  // namespace ui
