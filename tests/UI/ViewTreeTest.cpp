/*
 * Checks that geometry, hierarchy, autoresizing, layout and touch delivery in a view tree agree
 * with each other. Some tests work on free-standing views; those about touches and layout first
 * add their views to the fixture's window, because taps and layout passes start there and travel
 * down the tree. Buttons count taps into local integers, so the counter that moved tells which
 * control a touch reached. Expected frames are in the parent's coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UI/Button.h"
#include "UI/View.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class ViewTree : public uitest::UITest {};

// A view that lets touches through to what lies below it.
class PassThroughView : public View {
 public:
  using View::View;
  View* hitTest(Point p, const Event* e) override {
    View* hit = View::hitTest(p, e);
    // Only a hit on the view itself is dropped. A hit on one of its subviews is still returned, so
    // controls placed on the overlay keep working.
    return hit == this ? nullptr : hit;
  }
};

std::shared_ptr<Button> buttonCounting(const Rect& frame, int& taps) {
  auto b = std::make_shared<Button>(frame);
  // The handler keeps a reference to the caller's counter, so the counter must still exist
  // whenever a touch can reach the button.
  b->addTarget([&taps](Control&) { ++taps; }, ControlEventTouchUpInside);
  return b;
}

}  // namespace

TEST_F(ViewTree, FrameBoundsAndCentreStayConsistent) {
  View v(Rect(10, 20, 100, 50));
  EXPECT_EQ(v.center(), Point(60, 45));
  EXPECT_EQ(v.bounds(), Rect(0, 0, 100, 50));
  // A new bounds size grows the view about its centre.
  v.setBounds(Rect(0, 0, 200, 50));
  // The centre stays at x 60, so a width of 200 puts the left edge at 60 - 100 = -40.
  EXPECT_EQ(v.frame(), Rect(-40, 20, 200, 50));
  // The frame of a turned view is its bounding box; the bounds do not change.
  v.setTransform(AffineTransform::makeRotation(kPi / 2));
  // Width and height trade places after the quarter turn. The sine and cosine of a rounded pi / 2
  // are not exact, hence the tolerance.
  EXPECT_NEAR(v.frame().width(), 50, 1e-9);
  EXPECT_NEAR(v.frame().height(), 200, 1e-9);
  EXPECT_EQ(v.bounds().size, Size(200, 50));
}

TEST_F(ViewTree, SubviewOrderAndTags) {
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  a->setTag(1), b->setTag(2), c->setTag(3);
  parent->addSubview(a);
  parent->addSubview(b);
  parent->insertSubviewBelow(c, a.get());
  // The list runs from back to front, and inserting below a puts c just before it.
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
  parent->bringSubviewToFront(c.get());
  parent->sendSubviewToBack(b.get());
  // From c, a, b, bringing c forward gives a, b, c, and sending b back then gives b, a, c.
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
  auto deep = std::make_shared<View>();
  deep->setTag(7);
  b->addSubview(deep);
  EXPECT_EQ(parent->viewWithTag(7), deep.get());
  // Moving a view to another parent takes it out of the first.
  a->addSubview(deep);
  EXPECT_TRUE(b->subviews().empty());
  EXPECT_EQ(deep->superview(), a.get());
  // A view cannot become its own ancestor's child.
  deep->addSubview(parent);
  // Here parent holds a and a holds deep, so accepting the call would close a loop. The request is
  // ignored and the tree stays as it was.
  EXPECT_EQ(parent->superview(), nullptr);
  deep->removeFromSuperview();
  EXPECT_EQ(deep->superview(), nullptr);
  EXPECT_TRUE(a->subviews().empty());
}

struct AutoresizeCase {
  const char* name;
  unsigned mask;
  Rect expected;  // child (20, 10, 60, 30) after the parent grows from 100x50 to 200x150
};

TEST_F(ViewTree, AutoresizingSharesTheChangeAmongFlexibleParts) {
  // Only the parts named in the mask take up the change, in proportion to their old sizes. For
  // "height + top" the extra 100 is split between top 10 and height 30 as 25 and 75, giving y 35
  // and height 105. A flexible right margin takes the whole change, so the child's frame does not
  // move.
  const AutoresizeCase cases[] = {
      {"fixed", AutoresizingNone, Rect(20, 10, 60, 30)},
      {"width", AutoresizingFlexibleWidth, Rect(20, 10, 160, 30)},
      {"left margin", AutoresizingFlexibleLeftMargin, Rect(120, 10, 60, 30)},
      {"right margin", AutoresizingFlexibleRightMargin, Rect(20, 10, 60, 30)},
      {"height + top", AutoresizingFlexibleHeight | AutoresizingFlexibleTopMargin, Rect(20, 35, 60, 105)},
      // left 20 : width 60 : right 20 share the extra 100 as 20 : 60 : 20.
      {"all horizontal", AutoresizingFlexibleLeftMargin | AutoresizingFlexibleWidth | AutoresizingFlexibleRightMargin,
       Rect(40, 10, 120, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 50));
    auto child = std::make_shared<View>(Rect(20, 10, 60, 30));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // The child must already be in the parent here, since it is the parent's change of size that
    // moves it.
    parent->setFrame(Rect(0, 0, 200, 150));
    EXPECT_EQ(child->frame(), c.expected);
  }
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 50));
  auto child = std::make_shared<View>(Rect(20, 10, 60, 30));
  child->setAutoresizingMask(AutoresizingFlexibleWidth);
  // The parent's switch overrides the child's mask: the flexible width would otherwise have grown
  // to 160.
  parent->setAutoresizesSubviews(false);
  parent->addSubview(child);
  parent->setFrame(Rect(0, 0, 200, 50));
  EXPECT_EQ(child->frame(), Rect(20, 10, 60, 30));
}

TEST_F(ViewTree, ConvertsPointsThroughTransformsAndBounds) {
  auto outer = std::make_shared<View>(Rect(100, 100, 100, 100));
  outer->setBounds(Rect(0, 50, 100, 100));  // scrolled down 50
  auto inner = std::make_shared<View>(Rect(0, 50, 40, 20));
  inner->setTransform(AffineTransform::makeScale(2, 2));  // about its centre (20, 60)
  outer->addSubview(inner);
  window->addSubview(outer);
  // A null target means window coordinates. Scaling about (20, 60) takes the corner to (-20, 40)
  // in outer; taking off the bounds origin (0, 50) and adding the frame origin (100, 100) gives
  // (80, 90).
  Point w = inner->convertPoint(Point(0, 0), nullptr);
  EXPECT_NEAR(w.x, 80, 1e-9);
  EXPECT_NEAR(w.y, 90, 1e-9);
  Point back = inner->convertPointFrom(w, nullptr);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  Rect r = inner->convertRect(inner->bounds(), outer.get());
  // In outer's own coordinates the scroll offset plays no part, so this is simply inner's scaled
  // frame.
  EXPECT_EQ(r, Rect(-20, 40, 80, 40));
}

TEST_F(ViewTree, TapsReachTheRightControl) {
  int plain = 0, turned = 0, under = 0, margins = 0;
  // A button turned half round: its hit area turns with it.
  auto holder = std::make_shared<View>(Rect(0, 100, 320, 100));
  auto b1 = buttonCounting(Rect(0, 0, 100, 40), turned);
  b1->setTransform(AffineTransform::makeRotation(kPi / 2));  // now 40 wide, 100 high about (50, 20)
  holder->addSubview(b1);
  window->addSubview(holder);
  // A button under a pass-through overlay.
  auto b2 = buttonCounting(Rect(0, 300, 100, 40), under);
  window->addSubview(b2);
  auto overlay = std::make_shared<PassThroughView>(Rect(0, 250, 320, 200));
  auto b3 = buttonCounting(Rect(200, 50, 60, 30), plain);  // window (200, 300)
  overlay->addSubview(b3);
  window->addSubview(overlay);
  // A small button with enlarged touch margins.
  auto b4 = buttonCounting(Rect(10, 480, 20, 20), margins);
  b4->setTouchMargins(EdgeInsets(10, 10, 10, 10));
  window->addSubview(b4);

  // In holder this is (50, 60). The turned button covers x 30 to 70 and y -30 to 70 there, while
  // unturned it would end at y 40.
  driver.tap(Point(50, 160));  // inside the turned button, outside its unturned frame
  driver.tap(Point(90, 110));  // inside the unturned frame only
  driver.tap(Point(50, 320));  // through the overlay to b2
  driver.tap(Point(230, 315));
  // The margins widen the hit area from (10, 480, 20, 20) to (0, 470, 40, 40), so x 5 is inside
  // and x 50 is not.
  driver.tap(Point(5, 475));  // in the margin of b4
  driver.tap(Point(50, 475));  // beyond it
  EXPECT_EQ(turned, 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(margins, 1);
}

TEST_F(ViewTree, HiddenDisabledAndTransparentViewsTakeNoTouches) {
  int taps = 0;
  auto b = buttonCounting(Rect(0, 0, 100, 100), taps);
  window->addSubview(b);
  // Each state is undone before the next is set, so every one of the three has to stop the touch
  // by itself.
  b->setHidden(true);
  driver.tap(Point(50, 50));
  b->setHidden(false);
  b->setAlpha(0);
  driver.tap(Point(50, 50));
  b->setAlpha(1);
  b->setEnabled(false);
  driver.tap(Point(50, 50));
  EXPECT_EQ(taps, 0);
  b->setEnabled(true);
  // Shows that the button could be reached all along, so the zero above was due to the three
  // states.
  driver.tap(Point(50, 50));
  EXPECT_EQ(taps, 1);
}

TEST_F(ViewTree, TouchUpOutsideIsNotATap) {
  int inside = 0, outside = 0;
  auto b = std::make_shared<Button>(Rect(0, 0, 100, 40));
  b->addTarget([&](Control&) { ++inside; }, ControlEventTouchUpInside);
  b->addTarget([&](Control&) { ++outside; }, ControlEventTouchUpOutside);
  window->addSubview(b);
  // The touch stays with the button it began on, which is why the button hears of a lift far
  // outside its frame.
  driver.drag(Point(50, 20), Point(300, 400));
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(outside, 1);
  EXPECT_FALSE(b->isHighlighted());
}

class CountingLayoutView : public View {
 public:
  using View::View;
  int layouts = 0;
  void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTree, LayoutRunsOncePerRequest) {
  auto v = std::make_shared<CountingLayoutView>(Rect(0, 0, 10, 10));
  window->addSubview(v);
  // Adding the view leaves one layout pending. The first call carries it out and the second finds
  // nothing to do.
  window->layoutIfNeeded();
  window->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 1);
  // Two requests before a pass merge into one layout.
  v->setNeedsLayout();
  v->setNeedsLayout();
  window->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 2);
  v->setFrame(Rect(0, 0, 20, 10));  // a new size asks for layout
  window->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 3);
  v->setFrame(Rect(5, 0, 20, 10));  // a move does not
  window->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 3);
}

TEST_F(ViewTree, LayerClampsShadowOpacityAndHoldsHairlines) {
  View v(Rect(0, 0, 320, 44));
  // Values beyond either end of the range 0 to 1 are held at the nearest end.
  v.layer().setShadowOpacity(3);
  EXPECT_EQ(v.layer().shadowOpacity(), 1);
  v.layer().setShadowOpacity(-1);
  EXPECT_EQ(v.layer().shadowOpacity(), 0);
  v.layer().setMasksToBounds(true);
  // The view's clipping flag and its layer's mask are one setting, seen here from the view's side.
  EXPECT_TRUE(v.clipsToBounds());
  double line = Screen::mainScreen().hairline();
  // With a hairline of 0.5 the layer spans y 43.5 to 44, flush with the bottom edge of the 44 high
  // view.
  auto l = Layer::make(Rect(0, 44 - line, 320, line), Color::white(0.8));
  v.layer().addSublayer(l);
  EXPECT_EQ(line, 0.5);
  EXPECT_EQ(v.layer().sublayers().size(), 1u);
  l->removeFromSuperlayer();
  EXPECT_TRUE(v.layer().sublayers().empty());
}
