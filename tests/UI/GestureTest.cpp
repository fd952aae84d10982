#include <gtest/gtest.h>

#include "UI/Button.h"
#include "UI/GestureRecognizer.h"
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
