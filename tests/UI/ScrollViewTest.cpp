/*
 * Drives scroll views with simulated touches and a clock moved by hand, then checks where the
 * content comes to rest and what the delegate heard on the way. A typical test puts a scroll view
 * in the window with the fixture's recorder as its delegate, drags, advances the clock and
 * compares the offset and the recorded calls. A drag whose last argument is false leaves the
 * finger down, so the test must send the Ended touch itself. Deceleration, springing back and
 * animated moves progress as the clock advances, so the order of drag, advance and check matters.
 * A parameterised suite repeats the main drags on rotated views, with distances given in the
 * view's own axes.
 */
#include "UI/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI/Button.h"
#include "WidgetHarness.h"

namespace {

using ui::Point;
using ui::Rect;
using ui::ScrollView;
using ui::Size;

// Records the delegate calls, folding runs of scrollViewDidScroll into one entry.
struct Recorder : ui::ScrollViewDelegate {
  std::vector<std::string> calls;
  // Counts the reports that folding hides in calls, so a test can tell one scroll from several in
  // a row.
  int didScrollCount = 0;
  // Starts as Default, so a test expecting Tracking also proves that willBeginDragging was called.
  base::RunLoopMode modeWhileDragging = base::RunLoopMode::Default;
  // The handler may write through target to choose where the content comes to rest.
  std::function<void(Point velocity, Point* target)> onWillEnd;
  std::function<void(ScrollView&)> onScroll;
  // Null means the delegate offers nothing to zoom, and setZoomScale then leaves the scale at 1.
  ui::View* zoomView = nullptr;

  // Drops a didScroll only when the entry just before it is one too. Two runs parted by another
  // call both stay, so a fling shows didScroll once for the finger and once for the deceleration.
  void note(const std::string& s) {
    if (s == "didScroll" && !calls.empty() && calls.back() == s) return;
    calls.push_back(s);
  }
  // Counts and notes before running the hook, so this scroll is already on record if the hook
  // moves another scroll view that reports back.
  void scrollViewDidScroll(ScrollView& sv) override {
    ++didScrollCount;
    note("didScroll");
    if (onScroll) onScroll(sv);
  }
  void scrollViewWillBeginDragging(ScrollView&) override {
    note("willBeginDragging");
    modeWhileDragging = base::RunLoop::main().mode();
  }
  void scrollViewWillEndDragging(ScrollView&, Point v, Point* target) override {
    note("willEndDragging");
    if (onWillEnd) onWillEnd(v, target);
  }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    note(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override { note("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ScrollView&) override { note("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ScrollView&) override { note("didEndScrollingAnimation"); }
  ui::View* viewForZoomingInScrollView(ScrollView&) override { return zoomView; }
  void scrollViewDidZoom(ScrollView&) override { note("didZoom"); }
};

// One recorder serves all the scroll views made by addScrollView. A test that loops over cases
// must clear rec.calls itself if it compares them case by case.
class ScrollViewTest : public widgets_test::WidgetTest {
 protected:
  // The content size is set before the delegate, so nothing this setup causes can reach the
  // recorder.
  std::shared_ptr<ScrollView> addScrollView(const Rect& frame, Size content) {
    auto sv = std::make_shared<ScrollView>(frame);
    sv->setContentSize(content);
    sv->setDelegate(&rec);
    window->addSubview(sv);
    return sv;
  }
  Recorder rec;
};

// The full order for a drag that ends with speed. willEndDragging comes before the deceleration
// starts, which is what lets the delegate still change the target.
const std::vector<std::string> kFling = {"willBeginDragging",     "didScroll", "willEndDragging",
                                         "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
                                         "didEndDecelerating"};

TEST_F(ScrollViewTest, PagingFlingEndsOnNextPageWithDelegateCallsInOrder) {
  auto sv = addScrollView(Rect(0, 100, 320, 200), Size(960, 200));
  sv->setPagingEnabled(true);

  drag(Point(300, 200), Point(200, 200), 0.1);  // 1000 points per second to the left
  EXPECT_FALSE(sv->isDragging());
  EXPECT_TRUE(sv->isDecelerating());
  // The run loop leaves tracking mode as soon as the finger lifts, even though the content is
  // still moving.
  EXPECT_EQ(base::RunLoop::main().mode(), base::RunLoopMode::Default);
  advance(3);

  EXPECT_EQ(rec.calls, kFling);
  EXPECT_EQ(rec.modeWhileDragging, base::RunLoopMode::Tracking);
  // 960 points of content in a view 320 wide make three pages, at 0, 320 and 640. The finger moved
  // 100 points, and the flick carried the content on to the second.
  EXPECT_EQ(sv->contentOffset(), Point(320, 0));
  EXPECT_FALSE(sv->isDecelerating());
  EXPECT_FALSE(sv->isTracking());
}

TEST_F(ScrollViewTest, PagingPicksThePageFromSpeedAndDistance) {
  struct Case {
    const char* name;
    // startPage counts pages of 320 points, and the rest are points and seconds. The same 60-point
    // drag turns the page at 600 points per second (0.1 s) but falls back at 30 (2.0 s). The slow
    // 200-point drag goes on because it passes half a page, 160 points.
    double startPage, fromX, toX, seconds, expectedX;
  } cases[] = {
      {"quick short flick turns the page", 0, 300, 240, 0.1, 320},
      {"slow short drag falls back", 0, 300, 240, 2.0, 0},
      {"slow drag past half keeps going", 0, 300, 100, 2.0, 320},
      {"a very fast fling turns one page only", 0, 310, 10, 0.05, 320},
      {"flinging back from the middle page", 1, 100, 200, 0.1, 0},
      {"no page before the first", 0, 100, 200, 0.1, 0},
      {"no page after the last", 2, 300, 200, 0.1, 640},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sv = addScrollView(Rect(0, 100, 320, 200), Size(960, 200));
    sv->setPagingEnabled(true);
    sv->setContentOffset(Point(c.startPage * 320, 0));
    drag(Point(c.fromX, 200), Point(c.toX, 200), c.seconds);
    advance(3);
    EXPECT_EQ(sv->contentOffset(), Point(c.expectedX, 0));
    EXPECT_FALSE(sv->isDecelerating());
    // The cases share one window, so each takes its scroll view out again before the next adds its
    // own.
    sv->removeFromSuperview();
  }
}

TEST_F(ScrollViewTest, DelegateMovesTheTargetOffset) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  Point proposed;
  // The finger covers 200 points in 0.2 s, which is 1 point per millisecond, well over the 0.5
  // asked for. It moves up the screen, and that counts as positive velocity because the offset
  // grows.
  rec.onWillEnd = [&](Point v, Point* target) {
    EXPECT_GT(v.y, 0.5);  // content moving down the list, points per millisecond
    // Copied before the next line overwrites it, so the test can still check what the scroll view
    // proposed.
    proposed = *target;
    target->y = 1000;  // snap to a row boundary of the screen's choice
  };
  drag(Point(160, 350), Point(160, 150), 0.2);
  EXPECT_GT(proposed.y, 600);  // deceleration would have carried it well past the finger
  advance(6);
  EXPECT_EQ(sv->contentOffset(), Point(0, 1000));
  // Moving the target changes where the content stops but adds or drops no delegate calls.
  EXPECT_EQ(rec.calls, kFling);
}

TEST_F(ScrollViewTest, DragWithoutVelocityDoesNotDecelerate) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  drag(Point(160, 350), Point(160, 250), 0.5, 10, false);
  // The drag itself ran at 200 points per second. The pause lets that speed die away, so the lift
  // carries no velocity and the offset stays at exactly 100.
  advance(0.5);  // the finger rests before lifting
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 250));
  EXPECT_EQ(sv->contentOffset(), Point(0, 100));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
}

TEST_F(ScrollViewTest, PullingPastTheTopRubberBandsAndSpringsBack) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  drag(Point(160, 100), Point(160, 300), 1.0, 10, false);
  // Above the top the offset is negative, so the sign is turned to give the distance pulled.
  double pulled = -sv->contentOffset().y;
  EXPECT_GT(pulled, 20);
  EXPECT_LT(pulled, 200);  // resists: less than the finger travelled
  // Resting first takes the fling out of it: the deceleration seen after the lift is the spring
  // back alone.
  advance(0.5);
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 300));
  EXPECT_TRUE(sv->isDecelerating());
  advance(2);
  EXPECT_EQ(sv->contentOffset(), Point(0, 0));
  EXPECT_EQ(rec.calls.back(), "didEndDecelerating");

  // With bouncing off, the same pull leaves the offset at 0 even while the finger is still down.
  sv->setBounces(false);
  drag(Point(160, 100), Point(160, 300), 1.0, 10, false);
  EXPECT_EQ(sv->contentOffset(), Point(0, 0));
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 300));
}

TEST_F(ScrollViewTest, ATouchStopsDeceleration) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 40000));
  drag(Point(160, 350), Point(160, 150), 0.1);
  advance(0.2);
  // If the fling had already ended, the checks below would pass without the touch having stopped
  // anything.
  ASSERT_TRUE(sv->isDecelerating());
  window->sendTouch(ui::TouchPhase::Began, Point(160, 200));
  EXPECT_FALSE(sv->isDecelerating());
  EXPECT_TRUE(sv->isTracking());
  Point stopped = sv->contentOffset();
  advance(1);
  EXPECT_EQ(sv->contentOffset(), stopped);
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 200));
  EXPECT_FALSE(sv->isTracking());
  // A deceleration cut short by a touch still reports its end, and lifting that finger without
  // moving adds no drag calls after it.
  EXPECT_EQ(rec.calls.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, OffsetSetInCodeOnlyReportsAScrollAndOnlyWhenItMoves) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  sv->setContentOffset(Point(0, 120));
  sv->setContentOffset(Point(0, 120));
  EXPECT_EQ(rec.calls, std::vector<std::string>{"didScroll"});
  // The list above would look the same after two reports in a row because it folds them. The count
  // proves that setting the same offset again reports nothing.
  EXPECT_EQ(rec.didScrollCount, 1);
  // The content offset is the origin of the view's bounds, so points in the content's coordinates
  // shift as it scrolls.
  EXPECT_EQ(sv->bounds().origin, Point(0, 120));
}

TEST_F(ScrollViewTest, ScrollViewsKeptInStepDoNotEcho) {
  auto a = addScrollView(Rect(0, 0, 320, 200), Size(2000, 200));
  auto b = std::make_shared<ScrollView>(Rect(0, 300, 320, 200));
  b->setContentSize(Size(2000, 200));
  // The second view has its own recorder so that its reports can be counted apart from the first
  // one's.
  Recorder recB;
  b->setDelegate(&recB);
  window->addSubview(b);
  // Each view copies its x to the other. Moving a to 50 sets b to 50, b reports and sets a to 50
  // again, and the loop ends there because an unchanged offset is not reported.
  rec.onScroll = [&](ScrollView& s) { b->setContentOffset(Point(s.contentOffset().x, 0)); };
  recB.onScroll = [&](ScrollView& s) { a->setContentOffset(Point(s.contentOffset().x, 0)); };

  a->setContentOffset(Point(50, 0));
  EXPECT_EQ(b->contentOffset(), Point(50, 0));
  EXPECT_EQ(rec.didScrollCount, 1);
  EXPECT_EQ(recB.didScrollCount, 1);

  // The second view spans y 300 to 500, so a finger at y 400 lands on it.
  drag(Point(300, 400), Point(200, 400), 0.1);  // drag the second one
  advance(4);
  EXPECT_EQ(a->contentOffset(), b->contentOffset());
  EXPECT_EQ(rec.didScrollCount, recB.didScrollCount);
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimationOnly) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  sv->setContentOffset(Point(0, 500), true);
  // The animated call moves nothing by itself; the offset changes once the clock advances.
  EXPECT_EQ(sv->contentOffset(), Point(0, 0));
  advance(0.15);
  EXPECT_GT(sv->contentOffset().y, 0);
  EXPECT_LT(sv->contentOffset().y, 500);
  advance(0.5);
  EXPECT_EQ(sv->contentOffset(), Point(0, 500));
  // An animated move started in code makes none of the dragging or decelerating calls.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"didScroll", "didEndScrollingAnimation"}));
}

TEST_F(ScrollViewTest, ContentInsetWidensTheRestingRange) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 1000));
  sv->setContentInset(ui::EdgeInsets(64, 0, 49, 0));
  EXPECT_EQ(sv->minimumContentOffset(), Point(0, -64));
  // The end is content height less view height plus the bottom inset: 1000 - 400 + 49 = 649. The
  // top inset of 64 moves the start to -64 in the same way.
  EXPECT_EQ(sv->maximumContentOffset(), Point(0, 649));
  sv->setContentOffset(Point(0, -64));
  // At 3000 points per second the fling has enough speed to cover the 713 points from -64 to 649,
  // so it must stop at the inset end and not at 600.
  drag(Point(160, 350), Point(160, 50), 0.1);
  advance(8);
  EXPECT_EQ(sv->contentOffset(), Point(0, 649));
}

TEST_F(ScrollViewTest, AStripThatOnlyScrollsSidewaysLeavesVerticalDragsToItsParent) {
  auto outer = addScrollView(Rect(0, 0, 320, 568), Size(320, 2000));
  auto strip = std::make_shared<ScrollView>(Rect(0, 100, 320, 100));
  strip->setContentSize(Size(1000, 0));  // no vertical scrolling
  outer->addSubview(strip);

  // The finger starts inside the strip, which spans y 100 to 200. The strip has no vertical range,
  // so the outer view scrolls by the full 50 points.
  drag(Point(160, 150), Point(160, 100), 1.0);
  EXPECT_EQ(strip->contentOffset(), Point(0, 0));
  EXPECT_EQ(outer->contentOffset(), Point(0, 50));

  drag(Point(300, 100), Point(200, 100), 1.0);  // the strip is now at y 50 on screen
  EXPECT_EQ(strip->contentOffset(), Point(100, 0));
  EXPECT_EQ(outer->contentOffset(), Point(0, 50));
}

TEST_F(ScrollViewTest, ZoomScalesTheDelegatesViewWithinLimits) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 400));
  auto content = std::make_shared<ui::View>(Rect(0, 0, 320, 400));
  sv->addSubview(content);
  sv->setMinimumZoomScale(0.5);
  sv->setMaximumZoomScale(3);

  sv->setZoomScale(2);  // nothing to zoom yet
  EXPECT_EQ(sv->zoomScale(), 1);

  rec.zoomView = content.get();
  sv->setZoomScale(5);
  // The requested 5 is held to the maximum of 3, and the 320 x 400 view grows to 960 x 1200 along
  // with the content size.
  EXPECT_EQ(sv->zoomScale(), 3);
  EXPECT_EQ(content->frame(), Rect(0, 0, 960, 1200));
  EXPECT_EQ(sv->contentSize(), Size(960, 1200));
  sv->setZoomScale(3);
  // Asking for the scale already in force is not reported, so the count stays at one after the
  // second call.
  EXPECT_EQ(std::count(rec.calls.begin(), rec.calls.end(), "didZoom"), 1);

  sv->setZoomScale(0.5, true);
  advance(0.1);
  EXPECT_GT(sv->zoomScale(), 0.5);
  advance(1);
  EXPECT_EQ(sv->zoomScale(), 0.5);
  EXPECT_EQ(content->frame(), Rect(0, 0, 160, 200));
}

TEST_F(ScrollViewTest, IndicatorsShowWhileScrollingAndFadeAfter) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  sv->setShowsHorizontalScrollIndicator(true);
  sv->setContentOffset(Point(0, 500));  // code moving the content shows nothing
  EXPECT_EQ(sv->verticalScrollIndicator(), nullptr);

  drag(Point(160, 350), Point(160, 250), 0.5, 10, false);
  ui::View* bar = sv->verticalScrollIndicator();
  ASSERT_NE(bar, nullptr);
  // The content is exactly as wide as the view, so no horizontal bar appears although it is turned
  // on.
  EXPECT_EQ(sv->horizontalScrollIndicator(), nullptr);  // nothing to scroll sideways
  // A tenth of the content is in sight: the bar is about a tenth of the track, a sixth of the way down.
  Rect f = bar->frame();
  EXPECT_NEAR(f.height(), 0.1 * (400 - 7.5), 1);
  // The bar's frame is in content coordinates, hence the offset is taken off. The offset is 500 +
  // 100 = 600 out of a range of 3600, and the bar is 39.25 high, so its top is at 2.5 + 353.25 /
  // 6, about 61.4 points down.
  EXPECT_NEAR(f.y() - sv->contentOffset().y, 2.5 + (400 - 7.5 - f.height()) * 600 / 3600, 1);
  EXPECT_NEAR(f.maxX(), 320 - 2.5, 1e-9);

  advance(2);  // still dragging: it stays
  EXPECT_NE(sv->verticalScrollIndicator(), nullptr);
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 250));
  advance(1);
  EXPECT_EQ(sv->verticalScrollIndicator(), nullptr);
  sv->setShowsVerticalScrollIndicator(false);
  sv->flashScrollIndicators();
  EXPECT_EQ(sv->verticalScrollIndicator(), nullptr);
}

TEST_F(ScrollViewTest, ADragTakesTheTouchFromAControlOnlyWhenAllowed) {
  for (bool cancels : {true, false}) {
    SCOPED_TRACE(cancels ? "cancels" : "keeps");
    auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
    sv->setCanCancelContentTouches(cancels);
    auto button = std::make_shared<ui::Button>(Rect(10, 100, 200, 60));
    sv->addSubview(button);
    int cancelled = 0, lifted = 0;
    button->addTarget([&](ui::Control&) { ++cancelled; }, ui::ControlEventTouchCancel);
    // Lifts inside and outside both count, because the button moves with the content and where the
    // finger ends up over it is not the point here.
    button->addTarget([&](ui::Control&) { ++lifted; }, ui::ControlEventTouchUpInside | ui::ControlEventTouchUpOutside);
    drag(Point(50, 150), Point(50, 60), 0.5);
    EXPECT_GT(sv->contentOffset().y, 50);  // the content scrolled either way
    // When cancelling is allowed, the button hears one cancel and no lift. Otherwise it keeps the
    // touch to the end and hears the lift, though the content scrolled under the same finger.
    EXPECT_EQ(cancelled, cancels ? 1 : 0);
    EXPECT_EQ(lifted, cancels ? 0 : 1);
    sv->removeFromSuperview();
  }
}

TEST_F(ScrollViewTest, ScrollsToTopOnlyWhenAllowed) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 4000));
  sv->setContentOffset(Point(0, 900));
  sv->setScrollsToTop(false);
  EXPECT_FALSE(sv->scrollToTop());
  sv->setScrollsToTop(true);
  EXPECT_TRUE(sv->scrollToTop());
  advance(1);
  EXPECT_EQ(sv->contentOffset(), Point(0, 0));
}

// --- Turned scroll views ---
// A scroll view drawn turned (its own transform, as the landscape station strip
// is, or an ancestor's) reads a drag along its own axes: a finger moving along
// its x scrolls x, whatever way that points on the screen, and the velocity,
// paging, deceleration and bounce follow the same axis.

struct Turn {
  // The name becomes the end of the test's name, so it must be unique within the suite and contain
  // no spaces or punctuation.
  const char* name;
  double degrees;
  bool itself;  // the scroll view carries the turn, else its parent does
};

class TurnedScrollViewTest : public widgets_test::WidgetTest, public ::testing::WithParamInterface<Turn> {
 protected:
  // A 400 x 200 scroll view turned about the middle of the window.
  std::shared_ptr<ScrollView> addTurnedScrollView(Size content) {
    const Rect frame(0, 0, 400, 200);
    const auto turn = ui::AffineTransform::makeRotation(GetParam().degrees * ui::kPi / 180);
    auto sv = std::make_shared<ScrollView>(frame);
    sv->setContentSize(content);
    sv->setDelegate(&rec);
    // Points to whichever view carries the turn, so the centre and the transform below go to that
    // one view and the scroll view is never turned twice.
    ui::View* turned = sv.get();
    if (GetParam().itself) {
      window->addSubview(sv);
    } else {
      holder_ = std::make_shared<ui::View>(frame);
      holder_->addSubview(sv);
      window->addSubview(holder_);
      turned = holder_.get();
    }
    turned->setCenter(window->bounds().center());
    turned->setTransform(turn);
    return sv;
  }
  // A finger dragged between two points of the scroll view's visible area
  // (from its top left corner, in its own axes), given on the screen.
  void dragAlong(ScrollView& sv, Point from, Point to, double seconds, bool lift = true) {
    // The view's coordinates start at the content offset, so the offset is added to turn a visible
    // point into a content point. With the offset at (0, 100), the visible (300, 100) is the
    // content's (300, 200).
    const Point o = sv.contentOffset();
    // Both ends are converted before the drag begins; once the content moves, the same content
    // point is somewhere else on the screen.
    drag(sv.convertPoint(Point(o.x + from.x, o.y + from.y), nullptr),
         sv.convertPoint(Point(o.x + to.x, o.y + to.y), nullptr), seconds, 10, lift);
  }
  // Reads the offset afresh, since the drag has changed it. After a drag of 100 along y, the
  // visible (200, 50) is the content's (200, 150), the place where the finger was left.
  void lift(ScrollView& sv, Point at) {
    const Point o = sv.contentOffset();
    window->sendTouch(ui::TouchPhase::Ended, sv.convertPoint(Point(o.x + at.x, o.y + at.y), nullptr));
  }

  Recorder rec;
  // Stays null when the scroll view carries the turn itself.
  std::shared_ptr<ui::View> holder_;
};

TEST_P(TurnedScrollViewTest, DragsAndFlingsFollowTheViewsOwnAxes) {
  auto sv = addTurnedScrollView(Size(1200, 600));
  Point velocity;
  rec.onWillEnd = [&](Point v, Point*) { velocity = v; };

  // A slow drag along its y, resting before the lift: the content follows the finger, no further.
  dragAlong(*sv, Point(200, 150), Point(200, 50), 1.0, false);
  advance(0.5);
  lift(*sv, Point(200, 50));
  // The points pass through a rotation and back, so the offsets are compared with a small
  // tolerance for rounding.
  EXPECT_NEAR(sv->contentOffset().x, 0, 1e-6);
  EXPECT_NEAR(sv->contentOffset().y, 100, 1e-6);
  EXPECT_FALSE(sv->isDecelerating());

  // A fling along its x: the velocity and the deceleration go that way only.
  dragAlong(*sv, Point(300, 100), Point(200, 100), 0.1);
  EXPECT_NEAR(velocity.x, 1.0, 0.01);  // points per millisecond
  EXPECT_NEAR(velocity.y, 0, 1e-6);
  EXPECT_TRUE(sv->isDecelerating());
  advance(5);
  EXPECT_GT(sv->contentOffset().x, 300);  // carried on well past the finger
  // Still the 100 left by the first drag: the fling along x adds nothing across it.
  EXPECT_NEAR(sv->contentOffset().y, 100, 1e-6);
  EXPECT_EQ(rec.calls.back(), "didEndDecelerating");
}

TEST_P(TurnedScrollViewTest, ASidewaysStripPagesAlongItselfAndLeavesCrossDragsAlone) {
  auto sv = addTurnedScrollView(Size(1200, 0));
  sv->setPagingEnabled(true);

  dragAlong(*sv, Point(300, 100), Point(200, 100), 0.1);  // a quick flick towards its left
  advance(3);
  EXPECT_EQ(rec.calls, kFling);
  // A page is the view's own width, 400 points, whichever way that lies on the screen.
  EXPECT_NEAR(sv->contentOffset().x, 400, 1e-6);
  EXPECT_NEAR(sv->contentOffset().y, 0, 1e-6);

  rec.calls.clear();
  dragAlong(*sv, Point(200, 180), Point(200, 20), 0.3);  // across it
  advance(3);
  // The cross drag covers 160 points, yet the strip reports nothing, not even the beginning of a
  // drag.
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_NEAR(sv->contentOffset().x, 400, 1e-6);
}

TEST_P(TurnedScrollViewTest, PullingPastTheStartBouncesBackAlongItsX) {
  auto sv = addTurnedScrollView(Size(1200, 0));
  dragAlong(*sv, Point(100, 100), Point(300, 100), 1.0, false);
  const double pulled = -sv->contentOffset().x;
  EXPECT_GT(pulled, 20);
  EXPECT_LT(pulled, 200);  // resists: less than the finger travelled
  EXPECT_EQ(sv->contentOffset().y, 0);
  advance(0.5);
  lift(*sv, Point(300, 100));
  EXPECT_TRUE(sv->isDecelerating());
  advance(2);
  EXPECT_NEAR(sv->contentOffset().x, 0, 1e-6);
  EXPECT_EQ(rec.calls.back(), "didEndDecelerating");
}

// Three tests over six turns make eighteen runs. The half turns reverse both axes and the quarter
// turns swap them, each once through the parent and once on the scroll view itself.
INSTANTIATE_TEST_SUITE_P(Turns, TurnedScrollViewTest,
                         ::testing::Values(Turn{"ParentQuarterTurn", 90, false},
                                           Turn{"ParentQuarterTurnBack", -90, false},
                                           Turn{"ParentHalfTurn", 180, false},
                                           Turn{"ItselfQuarterTurn", 90, true},
                                           Turn{"ItselfQuarterTurnBack", -90, true},
                                           Turn{"ItselfHalfTurn", 180, true}),
                         [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Content that becomes shorter than the place it was scrolled to brings the
// offset back to its new end, along each axis and within the insets; content
// that grows, or that still reaches past the offset, leaves the offset alone.
TEST_F(ScrollViewTest, ShorterContentBringsTheOffsetBackToItsNewEnd) {
  struct Case {
    const char* name;
    Size before;
    Point offset;
    ui::EdgeInsets inset;
    Size after;
    Point expected;
  };
  // The new end is content less view plus the inset after it, but not before the start. With
  // insets, 1000 - 400 + 49 gives 649, while empty content gives 0 - 400 + 49 = -351, which lies
  // before the start, so the offset becomes -64. Sideways, 960 - 320 gives 640.
  const std::vector<Case> cases = {
      {"shorter, still longer than the view", Size(320, 2000), Point(0, 1200), {}, Size(320, 1000), Point(0, 600)},
      {"shorter than the view", Size(320, 2000), Point(0, 1200), {}, Size(320, 300), Point(0, 0)},
      {"empty, with insets", Size(320, 2000), Point(0, 1200), ui::EdgeInsets(64, 0, 49, 0), Size(320, 0), Point(0, -64)},
      {"shorter, with insets", Size(320, 2000), Point(0, 1200), ui::EdgeInsets(64, 0, 49, 0), Size(320, 1000), Point(0, 649)},
      {"narrower", Size(3200, 400), Point(2560, 0), {}, Size(960, 400), Point(640, 0)},
      {"shorter but past the offset still", Size(320, 2000), Point(0, 100), {}, Size(320, 1000), Point(0, 100)},
      {"longer", Size(320, 1000), Point(0, 600), {}, Size(320, 5000), Point(0, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sv = addScrollView(Rect(0, 0, 320, 400), c.before);
    sv->setContentInset(c.inset);
    sv->setContentOffset(c.offset);
    // Forgets the scroll made by placing the offset, so what is recorded next comes from the
    // change of content size.
    rec.calls.clear();
    sv->setContentSize(c.after);
    EXPECT_EQ(sv->contentOffset(), c.expected);
    // Holds both ways: a moved offset must be reported, and one that stays put must not be.
    EXPECT_EQ(rec.calls.empty(), c.expected == c.offset) << "the delegate hears the move";
    sv->removeFromSuperview();
  }
}

// While a finger holds the content past the end, it stays where the finger
// has it; on release it springs back to the end of the shorter content.
TEST_F(ScrollViewTest, ContentShortenedUnderAFingerSpringsBackOnRelease) {
  auto sv = addScrollView(Rect(0, 0, 320, 400), Size(320, 2000));
  sv->setContentOffset(Point(0, 1200));
  drag(Point(160, 300), Point(160, 250), 0.5, 10, false);
  const Point held = sv->contentOffset();
  // The finger has brought the offset to about 1250, far past the new end at 1000 - 400 = 600, and
  // the offset must still not jump while it is held.
  sv->setContentSize(Size(320, 1000));
  EXPECT_EQ(sv->contentOffset(), held);
  window->sendTouch(ui::TouchPhase::Ended, Point(160, 250));
  advance(2);
  EXPECT_EQ(sv->contentOffset(), Point(0, 600));
}

}  // namespace
