/*
 * Checks view and layer animations by stepping the clock and comparing two sets of values: the
 * model, which takes its new value at once, and the presentation, which is what the screen shows
 * at that moment. A test starts an animation on the fixture's view, advances part of its duration,
 * reads the presentation values, then advances to the end and checks whether the completion or the
 * delegate reports it as finished. Other tests interrupt, remove, delay, replace or nest
 * animations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "UI/Animation.h"
#include "UI/View.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class AnimationTest : public uitest::UITest {
 protected:
  // The base setup comes first because the view goes into its window. The view starts at the
  // origin with a size of 100, so its centre is (50, 50), the start of the glide in the nested
  // test.
  void SetUp() override {
    UITest::SetUp();
    view = std::make_shared<View>(Rect(0, 0, 100, 100));
    window->addSubview(view);
  }
  std::shared_ptr<View> view;
};

// Keeps the identifier with the finished flag, so one recorder can follow several animations and
// show the order in which they stopped.
class StopRecorder : public AnimationDelegate {
 public:
  std::vector<std::pair<std::string, bool>> stops;
  void animationDidStop(const KeyframeAnimation& a, bool finished) override { stops.emplace_back(a.identifier(), finished); }
};

}  // namespace

TEST_F(AnimationTest, ModelChangesAtOncePresentationFollowsTheClock) {
  std::optional<bool> finished;
  View::animate(1.0, 0, AnimationOptionCurveLinear, [&] {
    view->setAlpha(0);
    view->setFrame(Rect(100, 0, 100, 100));
  }, [&](bool f) { finished = f; });
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->frame(), Rect(100, 0, 100, 100));
  EXPECT_EQ(view->presentationAlpha(), 1);
  advance(0.25);
  // A quarter of a linear second: alpha falls from 1 to 0.75 and x rises from 0 to 25.
  EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-6);
  EXPECT_NEAR(view->presentationFrame().x(), 25, 1e-6);
  EXPECT_FALSE(finished.has_value());
  advance(0.75);
  EXPECT_EQ(finished, std::optional<bool>(true));
  EXPECT_EQ(view->presentationAlpha(), 0);
  EXPECT_FALSE(view->hasRunningAnimations());
}

TEST_F(AnimationTest, CurvesShapeTheProgress) {
  struct Case {
    AnimationCurve curve;
    bool slowerThanLinearAtQuarter;
  } cases[] = {{AnimationCurve::EaseIn, true}, {AnimationCurve::EaseOut, false}, {AnimationCurve::EaseInOut, true}};
  for (const auto& c : cases) {
    double v = TimingFunction::forCurve(c.curve).valueAt(0.25);
    // Compares two truths: whether the curve lags behind linear at a quarter of the time, and
    // whether it is expected to. The exact values of the named curves stay open.
    EXPECT_EQ(v < 0.25, c.slowerThanLinearAtQuarter) << static_cast<int>(c.curve);
  }
  EXPECT_NEAR(TimingFunction::linear().valueAt(0.3), 0.3, 1e-6);
  // At s = 0.5 each control point weighs 3/8 and the end point 1/8, so x is 0.375 + 0.125 = 0.5
  // and y is 0.6 + 0.125 = 0.725.
  TimingFunction custom(0.5, 0.8, 0.5, 0.8);
  // Both controls at x 0.5: halfway in time is s = 0.5 on the curve, y = 0.725.
  EXPECT_NEAR(custom.valueAt(0.5), 0.725, 1e-6);
}

TEST_F(AnimationTest, InterruptingAnAnimationEndsItUnfinished) {
  std::vector<std::string> log;
  View::animate(1.0, [&] { view->setAlpha(0); }, [&](bool f) { log.push_back(f ? "first finished" : "first interrupted"); });
  advance(0.5);
  // Read from the view rather than written as a number, because the block names no curve.
  double midway = view->presentationAlpha();
  View::animate(1.0, [&] { view->setAlpha(1); }, [&](bool f) { log.push_back(f ? "second finished" : "second interrupted"); });
  // The second starts where the first was on screen.
  EXPECT_NEAR(view->presentationAlpha(), midway, 1e-9);
  // Passes no time but lets the interrupted completion run; the second animation is still at its
  // start.
  advance(0);
  EXPECT_EQ(log, std::vector<std::string>{"first interrupted"});
  advance(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"first interrupted", "second finished"}));
}

TEST_F(AnimationTest, RemovalAndPlainSetsEndAnimationsUnfinished) {
  std::vector<bool> results;
  View::animate(1.0, [&] { view->setCenter(Point(200, 200)); }, [&](bool f) { results.push_back(f); });
  view->removeFromSuperview();
  advance(0);
  EXPECT_EQ(results, std::vector<bool>{false});
  // Removal drops the animation but not the value it was heading for.
  EXPECT_EQ(view->presentationCenter(), Point(200, 200));

  window->addSubview(view);
  View::animate(1.0, [&] { view->setCenter(Point(0, 0)); }, [&](bool f) { results.push_back(f); });
  view->setCenter(Point(10, 10));  // a plain set outside a block takes over
  advance(0);
  // One entry per animation: each completion has run once, with false.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_EQ(view->presentationCenter(), Point(10, 10));
}

TEST_F(AnimationTest, BlockWithoutChangesStillCompletes) {
  std::optional<bool> finished;
  View::animate(0.3, [] {}, [&](bool f) { finished = f; });
  // With nothing to animate the 0.3 s are not waited out, and the block still counts as finished.
  advance(0);
  EXPECT_EQ(finished, std::optional<bool>(true));
}

TEST_F(AnimationTest, DelayedAnimationHoldsItsStartValue) {
  View::animate(1.0, 0.5, AnimationOptionCurveLinear, [&] { view->setAlpha(0); });
  advance(0.4);
  // The model alpha is already 0, but the screen keeps 1 until the delay of 0.5 s is over.
  EXPECT_EQ(view->presentationAlpha(), 1);
  advance(0.6);
  // One second in all: 0.5 s of delay, then half of the animation.
  EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
}

TEST_F(AnimationTest, NamedAnimationsCallTheirStopHandler) {
  std::vector<std::pair<std::string, bool>> stops;
  View::beginAnimations("OpenBookmark");
  View::setAnimationDuration(0.3);
  View::setAnimationCurve(AnimationCurve::EaseOut);
  // The duration, curve and handler set between begin and commit apply to this named animation,
  // and the handler receives its name.
  View::setAnimationDidStopHandler([&](const std::string& n, bool f) { stops.emplace_back(n, f); });
  view->setTransform(AffineTransform::makeTranslation(265, 0));
  View::commitAnimations();
  advance(0.15);
  // Only bounds are checked on the way, since the ease-out curve gives no round value at half
  // time.
  EXPECT_GT(view->presentationTransform().tx, 0);
  EXPECT_LT(view->presentationTransform().tx, 265);
  advance(0.2);
  EXPECT_EQ(stops, (std::vector<std::pair<std::string, bool>>{{"OpenBookmark", true}}));
}

TEST_F(AnimationTest, TurnsInterpolateTheAngle) {
  View::animate(1.0, 0, AnimationOptionCurveLinear, [&] { view->setTransform(AffineTransform::makeRotation(kPi)); });
  advance(0.5);
  AffineTransform t = view->presentationTransform();
  // Halfway is a quarter turn of full size, not a squashed matrix.
  EXPECT_NEAR(std::atan2(t.b, t.a), kPi / 2, 1e-6);
  // Blending the matrices themselves would mix a = 1 with a = -1 and give a size near 0 halfway,
  // which this length check would catch.
  EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-6);
}

TEST_F(AnimationTest, KeyframePathFollowsCubicSegmentsAndReportsItsStop) {
  StopRecorder rec;
  BezierPath path;
  // Each segment's control points lie on its own ends, so the path is two straight lines: right to
  // (100, 0), then down to (100, 100).
  path.moveTo(Point(0, 0)).curveTo(Point(100, 0), Point(0, 0), Point(100, 0)).curveTo(Point(100, 100), Point(100, 0), Point(100, 100));
  auto anim = KeyframeAnimation::position(path, 0.4);
  anim->setIdentifier("switchUp");
  anim->setDelegate(&rec);
  view->layer().addAnimation(anim, "switchUp");
  // The keyframes change just what is shown, so the model is moved to the end of the path;
  // otherwise the view would fall back to its old centre when they stop.
  view->setCenter(Point(100, 100));
  advance(0.2);
  // Linear timing: halfway in time is the end of the first segment.
  EXPECT_NEAR(view->presentationCenter().x, 100, 1e-6);
  EXPECT_NEAR(view->presentationCenter().y, 0, 1e-6);
  advance(0.2);
  EXPECT_EQ(rec.stops, (std::vector<std::pair<std::string, bool>>{{"switchUp", true}}));
  EXPECT_EQ(view->presentationCenter(), Point(100, 100));
  EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(AnimationTest, KeyframeReplacedUnderItsKeyStopsUnfinished) {
  StopRecorder rec;
  auto first = KeyframeAnimation::rotation({0, kPi / 2, kPi}, 0.4);
  first->setIdentifier("one");
  first->setDelegate(&rec);
  view->layer().addAnimation(first, "rolling");
  advance(0.1);
  // Three values make two steps of 0.2 s, so 0.1 s is halfway through the first: half of kPi / 2.
  EXPECT_NEAR(*view->layer().presentationRotation(), kPi / 4, 1e-6);
  auto second = KeyframeAnimation::rotation({0, kPi}, 0.4);
  second->setIdentifier("two");
  second->setDelegate(&rec);
  // The same key is used again, which stops the first animation as unfinished before the second
  // runs its full 0.4 s.
  view->layer().addAnimation(second, "rolling");
  advance(0.5);
  EXPECT_EQ(rec.stops, (std::vector<std::pair<std::string, bool>>{{"one", false}, {"two", true}}));
}

TEST_F(AnimationTest, AnAnimationStartedInsideAnotherMovesWithItUnlessItOverrides) {
  // A marker glides for half a second; inside the same block the clock's
  // 0.2-second fade takes the half second too, so the two move together.
  auto clock = std::make_shared<View>(Rect(0, 0, 40, 20));
  auto badge = std::make_shared<View>(Rect(0, 0, 10, 10));
  window->addSubview(clock);
  window->addSubview(badge);
  clock->setAlpha(0);
  badge->setAlpha(0);
  bool innerDone = false;
  View::animate(0.5, 0, AnimationOptionCurveLinear, [&] {
    view->setCenter(Point(150, 50));
    View::animate(0.2, [&] { clock->setAlpha(1); }, [&](bool) { innerDone = true; });
    View::animate(0.2, 0, AnimationOptionOverrideInheritedDuration | AnimationOptionOverrideInheritedCurve,
                  [&] { badge->setAlpha(1); });
  });
  advance(0.25);
  // Half of the way from the centre's x of 50 to 150.
  EXPECT_NEAR(view->presentationCenter().x, 100, 1e-6);
  EXPECT_NEAR(clock->presentationAlpha(), 0.5, 1e-6);  // the outer duration and linear curve
  EXPECT_EQ(badge->presentationAlpha(), 1);             // its own 0.2 seconds, already over
  // The inner completion follows the inherited half second too, so it is not due at 0.2 s.
  EXPECT_FALSE(innerDone);
  advance(0.3);
  EXPECT_TRUE(innerDone);
  EXPECT_EQ(clock->presentationAlpha(), 1);
  // Outside any block the duration is the animation's own.
  View::animate(0.2, [&] { clock->setAlpha(0); });
  advance(0.21);
  EXPECT_EQ(clock->presentationAlpha(), 0);
}
