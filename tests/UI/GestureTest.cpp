#include <gtest/gtest.h>

#include "UI/Button.h"
#include "UI/GestureRecognizer.h"
#include "UI/ScrollView.h"
#include "UI/View.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class GestureTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    area = std::make_shared<View>(Rect(0, 100, 320, 300));
    window->addSubview(area);
  }
  std::shared_ptr<View> area;
};

class AllowBoth : public GestureRecognizerDelegate {
 public:
  bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) override {
    return true;
  }
};

class TouchCounter : public View {
 public:
  using View::View;
  int began = 0, ended = 0, cancelled = 0;
  void touchesBegan(const TouchSet&, const Event&) override { ++began; }
  void touchesEnded(const TouchSet&, const Event&) override { ++ended; }
  void touchesCancelled(const TouchSet&, const Event&) override { ++cancelled; }
};

}  // namespace

TEST_F(GestureTest, LongPressBeginsAfterItsMinimumDuration) {
  std::vector<GestureRecognizerState> states;
  auto lp = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& g) { states.push_back(g.state()); });
  lp->setMinimumPressDuration(0.5);
  area->addGestureRecognizer(lp);

  driver.longPress(Point(50, 150), 0.3);  // too short
  EXPECT_TRUE(states.empty());

  driver.touchDown(Point(50, 150));
  advance(0.49);
  EXPECT_TRUE(states.empty());
  advance(0.02);
  EXPECT_EQ(states, std::vector<GestureRecognizerState>{GestureRecognizerState::Began});
  driver.touchMove(Point(55, 150));
  driver.touchUp(Point(55, 150));
  EXPECT_EQ(states, (std::vector<GestureRecognizerState>{GestureRecognizerState::Began, GestureRecognizerState::Changed,
                                                         GestureRecognizerState::Ended}));

  states.clear();
  driver.touchDown(Point(50, 150));
  driver.touchMove(Point(90, 150));  // moved too far before the time
  advance(1);
  driver.touchUp(Point(90, 150));
  EXPECT_TRUE(states.empty());
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity) {
  std::vector<Point> translations;
  Point velocity;
  auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    if (g.state() == GestureRecognizerState::Changed) translations.push_back(p.translationInView(area.get()));
    if (g.state() == GestureRecognizerState::Ended) velocity = p.velocityInView(area.get());
  });
  area->addGestureRecognizer(pan);
  // 100 points right over 0.5 s in 10 steps: recognised after 10 points, so
  // the translation counts from there.
  driver.drag(Point(100, 200), Point(200, 200), 0.5, 10);
  ASSERT_FALSE(translations.empty());
  EXPECT_NEAR(translations.back().x, 90, 1e-6);
  EXPECT_NEAR(translations.back().y, 0, 1e-6);
  EXPECT_NEAR(velocity.x, 200, 0.01);  // 10 points per 0.05 s
  EXPECT_EQ(pan->state(), GestureRecognizerState::Possible);  // reset for the next touch
}

TEST_F(GestureTest, RecognisersExcludeEachOtherUnlessTheDelegateAllows) {
  int panEvents = 0, otherPanEvents = 0;
  auto outerPan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer&) { ++otherPanEvents; });
  auto inner = std::make_shared<View>(Rect(0, 0, 320, 300));
  area->addSubview(inner);
  auto innerPan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer&) { ++panEvents; });
  inner->addGestureRecognizer(innerPan);
  area->addGestureRecognizer(outerPan);

  driver.drag(Point(50, 150), Point(150, 150));
  EXPECT_GT(panEvents, 0);
  EXPECT_EQ(otherPanEvents, 0);  // the nearer one won

  AllowBoth allow;
  innerPan->setDelegate(&allow);
  panEvents = otherPanEvents = 0;
  driver.drag(Point(50, 150), Point(150, 150));
  EXPECT_GT(panEvents, 0);
  EXPECT_GT(otherPanEvents, 0);
}

TEST_F(GestureTest, RecognisedGestureCancelsTheViewsTouches) {
  auto v = std::make_shared<TouchCounter>(Rect(0, 0, 320, 300));
  area->addSubview(v);
  auto pan = std::make_shared<PanGestureRecognizer>();
  v->addGestureRecognizer(pan);
  driver.tap(Point(50, 150));
  EXPECT_EQ(v->began, 1);
  EXPECT_EQ(v->ended, 1);
  driver.drag(Point(50, 150), Point(150, 150));
  EXPECT_EQ(v->began, 2);
  EXPECT_EQ(v->cancelled, 1);
  EXPECT_EQ(v->ended, 1);
}

// A screen may close under a finger (its dismissal ends while the finger is
// still down). The view the touch began in, once out of the window, hears
// that the touch was cancelled and nothing more: its button does not act
// when the finger lifts.
TEST_F(GestureTest, AViewThatLeavesTheWindowUnderAFingerHasItsTouchCancelled) {
  int actions = 0;
  auto b = std::make_shared<Button>(Rect(200, 200, 80, 40));
  b->addTarget([&](Control&) { ++actions; }, ControlEventTouchUpInside);
  auto counter = std::make_shared<TouchCounter>(Rect(0, 0, 100, 100));
  area->addSubview(b);
  area->addSubview(counter);

  driver.touchDown(Point(240, 320));
  EXPECT_TRUE(b->isHighlighted());
  area->removeFromSuperview();
  EXPECT_FALSE(b->isHighlighted());
  EXPECT_FALSE(b->isTracking());
  driver.touchUp(Point(240, 320));
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(window->touchedView(), nullptr);

  window->addSubview(area);
  driver.touchDown(Point(50, 150));
  area->removeFromSuperview();
  driver.touchMove(Point(60, 150));
  driver.touchUp(Point(60, 150));
  EXPECT_EQ(counter->began, 1);
  EXPECT_EQ(counter->cancelled, 1);
  EXPECT_EQ(counter->ended, 0);

  // Back in the window, the next touch reaches it as usual.
  window->addSubview(area);
  driver.tap(Point(240, 320));
  EXPECT_EQ(actions, 1);
}

// The recognisers of a view that leaves the window mid-gesture are cancelled
// then, while the view is there to hear it, and the window keeps none of
// them for the rest of the sequence: the view may be gone by its end. A
// scroll view dragged when it goes leaves the run loop out of its tracking
// mode, and a pinch in progress ends with it.
TEST_F(GestureTest, RecognisersOfAViewThatLeavesTheWindowAreCancelledThen) {
  auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 320, 300));
  scroll->setContentSize(Size(320, 3000));
  area->addSubview(scroll);
  std::weak_ptr<View> gone = scroll;

  driver.touchDown(Point(100, 350));
  for (int y = 340; y >= 250; y -= 10) driver.touchMove(Point(100, y));
  ASSERT_TRUE(scroll->isDragging());
  EXPECT_EQ(base::RunLoop::main().mode(), base::RunLoopMode::Tracking);
  area->removeFromSuperview();
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(base::RunLoop::main().mode(), base::RunLoopMode::Default);
  area.reset();
  scroll.reset();
  ASSERT_TRUE(gone.expired());
  driver.touchMove(Point(100, 200));
  driver.touchUp(Point(100, 200));

  area = std::make_shared<View>(Rect(0, 100, 320, 300));
  window->addSubview(area);
  std::vector<GestureRecognizerState> pinches;
  auto pinch = std::make_shared<PinchGestureRecognizer>([&](GestureRecognizer& g) { pinches.push_back(g.state()); });
  area->addGestureRecognizer(pinch);
  window->sendPinch(TouchPhase::Began, Point(160, 250), 1);
  window->sendPinch(TouchPhase::Moved, Point(160, 250), 1.5);
  area->removeFromSuperview();
  ASSERT_FALSE(pinches.empty());
  EXPECT_EQ(pinches.back(), GestureRecognizerState::Cancelled);
  const std::size_t heard = pinches.size();
  window->sendPinch(TouchPhase::Moved, Point(160, 250), 2);
  window->sendPinch(TouchPhase::Ended, Point(160, 250), 2);
  EXPECT_EQ(pinches.size(), heard);
}

TEST_F(GestureTest, TapCountsAndButtonsKeepTheirTaps) {
  int singles = 0, doubles = 0, button = 0;
  auto single = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++singles; });
  auto twice = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubles; });
  twice->setNumberOfTapsRequired(2);
  AllowBoth allow;
  twice->setDelegate(&allow);
  area->addGestureRecognizer(single);
  area->addGestureRecognizer(twice);
  driver.tap(Point(50, 150));
  driver.tap(Point(52, 151));
  EXPECT_EQ(singles, 2);
  EXPECT_EQ(doubles, 1);
  advance(1);
  driver.tap(Point(50, 150));  // too late to be a second tap
  EXPECT_EQ(doubles, 1);

  auto b = std::make_shared<Button>(Rect(200, 200, 80, 40));
  b->addTarget([&](Control&) { ++button; }, ControlEventTouchUpInside);
  area->addSubview(b);
  singles = 0;
  advance(1);
  driver.tap(Point(240, 320));
  EXPECT_EQ(button, 1);
  EXPECT_EQ(singles, 0);
}

namespace {
class ShakeTarget : public View {
 public:
  using View::View;
  int shakes = 0;
  bool canBecomeFirstResponder() const override { return true; }
  void motionEnded(EventSubtype m, const Event&) override {
    if (m == EventSubtype::MotionShake) ++shakes;
  }
};
}  // namespace

TEST_F(GestureTest, ShakeGoesToTheFirstResponder) {
  auto a = std::make_shared<ShakeTarget>(), b = std::make_shared<ShakeTarget>();
  area->addSubview(a);
  area->addSubview(b);
  EXPECT_TRUE(a->becomeFirstResponder());
  driver.shake();
  EXPECT_TRUE(b->becomeFirstResponder());
  EXPECT_FALSE(a->isFirstResponder());
  driver.shake();
  EXPECT_EQ(a->shakes, 1);
  EXPECT_EQ(b->shakes, 1);
  b->removeFromSuperview();  // leaving the window gives up first responder
  EXPECT_EQ(Responder::firstResponder(), nullptr);
  EXPECT_FALSE(area->becomeFirstResponder());  // plain views cannot
}
