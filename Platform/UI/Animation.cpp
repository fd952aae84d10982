/*
 * Works out timing curves, paths and key frames, and turns property changes made inside an
 * animation block into animations. Open blocks form a stack of contexts; while the innermost one
 * is enabled and has a positive duration, propertyWillChange adds a PropertyAnimation to its
 * group. Closing the block hands the group to a run loop timer, which detaches the members and
 * then runs the completion. Nothing steps the values in between: valueAt computes them from the
 * clock when asked. The stack, the enabled flag and the running count are plain statics shared by
 * all views.
 */
#include "UI/Animation.h"

#include <algorithm>
#include <cmath>

#include "Base/RunLoop.h"
#include "UI/AnimationInternal.h"
#include "UI/View.h"

namespace ui {

// --- Timing ---

TimingFunction TimingFunction::forCurve(AnimationCurve curve) {
  switch (curve) {
    case AnimationCurve::EaseIn: return TimingFunction(0.42, 0, 1, 1);
    case AnimationCurve::EaseOut: return TimingFunction(0, 0, 0.58, 1);
    case AnimationCurve::Linear: return linear();
    case AnimationCurve::EaseInOut: break;
  }
  return TimingFunction(0.42, 0, 0.58, 1);
}

// The curve gives time as x and progress as y, both functions of a parameter s, so t has to be
// turned into s before y can be read.
double TimingFunction::valueAt(double t) const {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto bez = [](double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  // x(s) is monotonic for control x in [0, 1]: bisect for the parameter.
  double lo = 0, hi = 1, s = t;
  for (int i = 0; i < 60; ++i) {
    s = (lo + hi) / 2;
    double x = bez(x1_, x2_, s);
    if (std::abs(x - t) < 1e-9) break;
    (x < t ? lo : hi) = s;
  }
  return bez(y1_, y2_, s);
}

// --- Paths ---

BezierPath& BezierPath::moveTo(Point p) {
  segments_.push_back({Segment::Move, p, p, p});
  return *this;
}
BezierPath& BezierPath::lineTo(Point p) {
  segments_.push_back({Segment::Line, p, p, p});
  return *this;
}
BezierPath& BezierPath::curveTo(Point end, Point cp1, Point cp2) {
  segments_.push_back({Segment::Curve, cp1, cp2, end});
  return *this;
}

Point BezierPath::startPoint() const { return segments_.empty() ? Point() : segments_.front().end; }
Point BezierPath::endPoint() const { return segments_.empty() ? Point() : segments_.back().end; }

// Splits u into a segment index and a local fraction. With two drawn segments u = 0.75 scales to
// 1.5, which is half way along the second. Moves take no share of u and only shift where the next
// segment starts.
Point BezierPath::pointAt(double u) const {
  if (segments_.empty()) return Point();
  std::vector<std::pair<Point, const Segment*>> drawn;  // start point, segment
  Point cur = segments_.front().end;
  for (const Segment& s : segments_) {
    if (s.kind != Segment::Move) drawn.emplace_back(cur, &s);
    cur = s.end;
  }
  if (drawn.empty()) return cur;
  u = std::clamp(u, 0.0, 1.0);
  double scaled = u * static_cast<double>(drawn.size());
  // u = 1 scales to the segment count itself, so the index is held at the last one and t becomes
  // 1, its end point.
  auto idx = std::min(static_cast<std::size_t>(scaled), drawn.size() - 1);
  double t = scaled - static_cast<double>(idx);
  Point p0 = drawn[idx].first;
  const Segment& s = *drawn[idx].second;
  if (s.kind == Segment::Line) return Point(p0.x + (s.end.x - p0.x) * t, p0.y + (s.end.y - p0.y) * t);
  double m = 1 - t;
  auto c = [&](double a, double b, double cc, double d) {
    return m * m * m * a + 3 * m * m * t * b + 3 * m * t * t * cc + t * t * t * d;
  };
  return Point(c(p0.x, s.cp1.x, s.cp2.x, s.end.x), c(p0.y, s.cp1.y, s.cp2.y, s.end.y));
}

// --- Key-frame animations ---

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::position(BezierPath path, double duration) {
  auto a = std::make_shared<KeyframeAnimation>();
  a->keyPath_ = KeyPath::Position;
  a->path_ = std::move(path);
  a->duration_ = duration;
  return a;
}

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::rotation(std::vector<double> radians, double duration) {
  auto a = std::make_shared<KeyframeAnimation>();
  a->keyPath_ = KeyPath::RotationZ;
  a->angles_ = std::move(radians);
  a->duration_ = duration;
  return a;
}

Point KeyframeAnimation::positionAt(double t) const { return path_.pointAt(timing_.valueAt(t)); }

// Angles are spaced evenly, n of them making n - 1 steps. For {0, 1, 3} with linear timing, t =
// 0.75 gives u = 1.5, so i = 1, f = 0.5 and the angle is 2.
double KeyframeAnimation::angleAt(double t) const {
  if (angles_.empty()) return 0;
  if (angles_.size() == 1) return angles_[0];
  double u = std::clamp(timing_.valueAt(t), 0.0, 1.0) * static_cast<double>(angles_.size() - 1);
  auto i = std::min(static_cast<std::size_t>(u), angles_.size() - 2);
  double f = u - static_cast<double>(i);
  return angles_[i] + (angles_[i + 1] - angles_[i]) * f;
}

// --- Block animations ---

namespace detail {

namespace {

struct Context {
  double duration = 0.2;
  double delay = 0;
  AnimationCurve curve = AnimationCurve::EaseInOut;
  bool beginFromCurrentState = false;
  bool disabled = false;  // performWithoutAnimation
  std::shared_ptr<AnimationGroup> group;
};

std::vector<Context>& contexts() {
  static std::vector<Context> c;
  return c;
}
bool& enabledFlag() {
  static bool e = true;
  return e;
}
int& runningCount() {
  static int n = 0;
  return n;
}

// Only the innermost context counts. Null means that changes apply without animation. The pointer
// leads into the vector, so a push or pop can make it invalid.
Context* openContext() {
  auto& cs = contexts();
  if (cs.empty()) return nullptr;
  Context& c = cs.back();
  if (c.disabled || !enabledFlag() || c.duration <= 0) return nullptr;
  return &c;
}

// From no turn to a quarter turn at p = 0.5 this gives 45 degrees at scale 1; mixing the matrix
// entries would give a = b = 0.5, a scale of about 0.71.
AffineTransform lerpTransform(const AffineTransform& x, const AffineTransform& y, double p) {
  // Interpolate translation, scale and rotation so turns do not shrink midway.
  auto parts = [](const AffineTransform& t, double& sx, double& sy, double& angle) {
    sx = std::hypot(t.a, t.b);
    angle = std::atan2(t.b, t.a);
    // Dividing the determinant by sx keeps the sign of sy, so a mirrored transform stays mirrored.
    sy = sx != 0 ? t.determinant() / sx : std::hypot(t.c, t.d);
  };
  double sx0, sy0, a0, sx1, sy1, a1;
  parts(x, sx0, sy0, a0);
  parts(y, sx1, sy1, a1);
  auto mix = [p](double u, double v) { return u + (v - u) * p; };
  double sx = mix(sx0, sx1), sy = mix(sy0, sy1), a = mix(a0, a1);
  double c = std::cos(a), s = std::sin(a);
  return AffineTransform(sx * c, sx * s, -sy * s, sy * c, mix(x.tx, y.tx), mix(x.ty, y.ty));
}

void finishGroup(const std::shared_ptr<AnimationGroup>& g, bool finished) {
  // The flag is set before the callbacks run, so a second call, even one made from inside them,
  // returns at once.
  if (g->done) return;
  g->done = true;
  if (g->timerId) base::RunLoop::main().cancel(g->timerId);
  g->timerId = 0;
  auto completion = std::move(g->completion);
  auto didStop = std::move(g->didStop);
  if (completion) completion(finished);
  if (didStop) didStop(g->name, finished);
}

// The caller must hold a reference of its own, not one of the list's elements, since erasing from
// the list would change or destroy it under this function.
void detach(const std::shared_ptr<PropertyAnimation>& a) {
  if (!a->active) return;
  a->active = false;
  --runningCount();
  if (a->view) {
    auto& list = a->view->runningBlockAnimations();
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
  }
  View::noteChange();
}

// Members leave their views before the completion runs, so a completion that starts new animations
// doesn't meet these as running ones.
void groupEnded(const std::shared_ptr<AnimationGroup>& g) {
  for (auto& w : g->members) {
    if (auto a = w.lock()) detach(a);
  }
  finishGroup(g, !g->interrupted);
}

// The timer owns the group until it fires or is cancelled.
void scheduleGroup(const std::shared_ptr<AnimationGroup>& g, double after) {
  // The id is cleared first, so finishGroup doesn't cancel the timer that is just firing.
  g->timerId = base::RunLoop::main().callAfter(std::max(0.0, after), [g] {
    g->timerId = 0;
    groupEnded(g);
  });
}

void commitContext(Context& ctx) {
  auto g = ctx.group;
  bool anyActive = false;
  for (auto& w : g->members) {
    if (auto a = w.lock(); a && a->active) anyActive = true;
  }
  if (!anyActive) {
    // Nothing to animate: the completion still runs, soon and finished
    // (unless every change was already interrupted).
    bool finished = !g->interrupted;
    // Posting keeps the completion from running inside the call that closes the block. A block
    // with zero duration ends up here and reports true.
    base::RunLoop::main().post([g, finished] { finishGroup(g, finished); });
    return;
  }
  scheduleGroup(g, ctx.delay + ctx.duration);
}

}  // namespace

double nowSeconds() { return base::clock().now().secondsSince1970(); }

// Before start the fraction is negative and clamps to 0, so from shows during the delay; after the
// end, to shows until the timer detaches the animation.
PropValue PropertyAnimation::valueAt(double now) const {
  double t = duration > 0 ? (now - start) / duration : 1;
  double p = timing.valueAt(std::clamp(t, 0.0, 1.0));
  return std::visit(
      [&](const auto& f) -> PropValue {
        using T = std::decay_t<decltype(f)>;
        // Both values must hold the same type; std::get throws otherwise.
        const T& e = std::get<T>(to);
        auto mix = [p](double u, double v) { return u + (v - u) * p; };
        if constexpr (std::is_same_v<T, Point>) {
          return Point(mix(f.x, e.x), mix(f.y, e.y));
        } else if constexpr (std::is_same_v<T, Rect>) {
          return Rect(mix(f.x(), e.x()), mix(f.y(), e.y()), mix(f.width(), e.width()), mix(f.height(), e.height()));
        } else if constexpr (std::is_same_v<T, AffineTransform>) {
          return lerpTransform(f, e, p);
        } else if constexpr (std::is_same_v<T, double>) {
          return mix(f, e);
        } else {
          return f.interpolated(e, p);
        }
      },
      from);
}

// In a group with an alpha and a centre animation, interrupting the first leaves the timer running
// for the second, and the completion then gets false. Once neither is active, the timer is
// cancelled and the completion is posted.
void interrupt(const std::shared_ptr<PropertyAnimation>& a) {
  if (!a->active) return;
  detach(a);
  auto g = a->group.lock();
  if (!g) return;  // its timer was dropped with the run loop's (between tests)
  auto& cs = contexts();
  bool inOpenBlock = !cs.empty() && cs.back().group == g;
  if (inOpenBlock) return;  // the same block set the property twice
  g->interrupted = true;
  bool anyActive = false;
  for (auto& w : g->members) {
    if (auto m = w.lock(); m && m->active) anyActive = true;
  }
  if (!anyActive && !g->done) {
    if (g->timerId) base::RunLoop::main().cancel(g->timerId);
    g->timerId = 0;
    // Completions run from the loop, not from inside the setter that interrupted them.
    base::RunLoop::main().post([g] { finishGroup(g, false); });
  }
}

void propertyWillChange(View& view, Prop prop, const PropValue& from, const PropValue& to) {
  std::shared_ptr<PropertyAnimation> existing;
  for (auto& a : view.runningBlockAnimations()) {
    if (a->prop == prop) existing = a;
  }
  Context* ctx = openContext();
  // Setting the value it already has, outside a block, leaves a running animation alone.
  if (!ctx && from == to) return;
  double now = nowSeconds();
  // Starting from the value shown now avoids a jump: a linear alpha animation from 0 to 1 that is
  // half way and turned back to 0 starts at 0.5.
  PropValue start = existing ? existing->valueAt(now) : from;
  if (existing) interrupt(existing);
  if (!ctx) return;
  auto a = std::make_shared<PropertyAnimation>();
  a->view = &view;
  a->prop = prop;
  a->from = start;
  a->to = to;
  a->start = now + ctx->delay;
  a->duration = ctx->duration;
  a->timing = TimingFunction::forCurve(ctx->curve);
  a->group = ctx->group;
  // The group refers to it weakly; the view's list is what keeps it alive.
  ctx->group->members.push_back(a);
  view.runningBlockAnimations().push_back(a);
  ++runningCount();
}

}  // namespace detail

int runningAnimationCount() { return detail::runningCount(); }

using detail::Context;

void View::animate(double duration, double delay, unsigned options, std::function<void()> animations,
                   std::function<void(bool)> completion) {
  Context ctx;
  ctx.duration = duration;
  ctx.delay = delay;
  // Bits 16 and 17 hold the curve number: 2u << 16 gives 2, EaseOut.
  ctx.curve = static_cast<AnimationCurve>((options >> 16) & 0x3u);
  ctx.beginFromCurrentState = (options & AnimationOptionBeginFromCurrentState) != 0;
  // Started from inside another block, it moves with the outer animation.
  if (const Context* outer = detail::openContext()) {
    if (!(options & AnimationOptionOverrideInheritedDuration)) ctx.duration = outer->duration;
    if (!(options & AnimationOptionOverrideInheritedCurve)) ctx.curve = outer->curve;
  }
  ctx.group = std::make_shared<detail::AnimationGroup>();
  ctx.group->completion = std::move(completion);
  // The stack gets a copy, so setters called inside the block change the stacked entry, which is
  // read back afterwards. The block must balance its own begins and commits for that entry to be
  // on top again.
  detail::contexts().push_back(ctx);
  if (animations) animations();
  Context done = detail::contexts().back();
  detail::contexts().pop_back();
  detail::commitContext(done);
}

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
  animate(duration, 0, AnimationOptionNone, std::move(animations), std::move(completion));
}

// Takes nothing from an outer block: it starts with the defaults of 0.2 seconds, no delay and ease
// in-out.
void View::beginAnimations(const std::string& name) {
  Context ctx;
  ctx.group = std::make_shared<detail::AnimationGroup>();
  ctx.group->name = name;
  detail::contexts().push_back(ctx);
}

// Affects only properties set after this call, as earlier ones have copied the old duration; the
// group's timer uses the value in force at the commit.
void View::setAnimationDuration(double seconds) {
  if (!detail::contexts().empty()) detail::contexts().back().duration = seconds;
}
void View::setAnimationDelay(double seconds) {
  if (!detail::contexts().empty()) detail::contexts().back().delay = seconds;
}
void View::setAnimationCurve(AnimationCurve curve) {
  if (!detail::contexts().empty()) detail::contexts().back().curve = curve;
}
void View::setAnimationBeginsFromCurrentState(bool b) {
  if (!detail::contexts().empty()) detail::contexts().back().beginFromCurrentState = b;
}
void View::setAnimationDidStopHandler(std::function<void(const std::string&, bool)> handler) {
  if (!detail::contexts().empty()) detail::contexts().back().group->didStop = std::move(handler);
}

void View::commitAnimations() {
  if (detail::contexts().empty()) return;
  Context done = detail::contexts().back();
  detail::contexts().pop_back();
  detail::commitContext(done);
}

// Hides any outer block, so changes apply at once and a new value stops a running animation of its
// property. The group never gets members and needs no commit.
void View::performWithoutAnimation(const std::function<void()>& changes) {
  Context ctx;
  ctx.disabled = true;
  ctx.group = std::make_shared<detail::AnimationGroup>();
  detail::contexts().push_back(ctx);
  changes();
  detail::contexts().pop_back();
}

bool View::areAnimationsEnabled() { return detail::enabledFlag(); }
void View::setAnimationsEnabled(bool enabled) { detail::enabledFlag() = enabled; }

void View::removeAllBlockAnimations() {
  // interrupt removes entries from the view's list, hence the copy.
  auto list = animations_;
  for (auto& a : list) detail::interrupt(a);
}

bool View::hasRunningAnimations() const { return !animations_.empty() || !layer_.runningAnimations().empty(); }

}  // namespace ui
