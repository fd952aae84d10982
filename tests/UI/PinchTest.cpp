// Pinching a zoomable scroll view: the zoom follows the fingers about the
// point between them, goes past its limits only grudgingly and springs back
// to the limit when the fingers lift.
#include <gtest/gtest.h>

#include "UI/ScrollView.h"
#include "UITestSupport.h"

using namespace ui;

namespace {

class Zooming : public ScrollViewDelegate {
 public:
  View* content = nullptr;
  std::vector<double> ends;
  int zooms = 0;
  View* viewForZoomingInScrollView(ScrollView&) override { return content; }
  void scrollViewDidZoom(ScrollView&) override { ++zooms; }
  void scrollViewDidEndZooming(ScrollView&, View*, double scale) override { ends.push_back(scale); }
};

class PinchTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    chart = std::make_shared<ScrollView>(Rect(0, 100, 320, 400));
    content = std::make_shared<View>(Rect(0, 0, 320, 400));
    chart->addSubview(content);
    chart->setContentSize(Size(320, 400));
    zooming.content = content.get();
    chart->setDelegate(&zooming);
    chart->setMinimumZoomScale(0.5);
    chart->setMaximumZoomScale(1.5);
    window->addSubview(chart);
  }
  void pinch(Point centre, std::initializer_list<double> scales, bool lift = true) {
    window->sendPinch(TouchPhase::Began, centre, 1);
    for (double s : scales) {
      advance(1.0 / 60);
      window->sendPinch(TouchPhase::Moved, centre, s);
    }
    if (lift) window->sendPinch(TouchPhase::Ended, centre, *(scales.end() - 1));
  }
  std::shared_ptr<ScrollView> chart;
  std::shared_ptr<View> content;
  Zooming zooming;
};

}  // namespace

TEST_F(PinchTest, TheZoomFollowsTheFingersAboutThePointBetweenThem) {
  // Fingers about the content's (160, 200), which is on screen at (160, 300).
  pinch(Point(160, 300), {1.1, 1.25}, false);
  EXPECT_TRUE(chart->isZooming());
  EXPECT_DOUBLE_EQ(chart->zoomScale(), 1.25);
  EXPECT_EQ(chart->contentSize(), Size(400, 500));
  // The content point stays under the fingers: 160 × 1.25 − 160, 200 × 1.25 − 200.
  EXPECT_EQ(chart->contentOffset(), Point(40, 50));
  EXPECT_GT(zooming.zooms, 0);
  window->sendPinch(TouchPhase::Ended, Point(160, 300), 1.25);
  EXPECT_FALSE(chart->isZooming());
  EXPECT_EQ(zooming.ends, std::vector<double>{1.25});
}

TEST_F(PinchTest, PastItsLimitsTheZoomBouncesBackWhenTheFingersLift) {
  struct Case {
    const char* what;
    double fingers;  // how far the fingers spread
    double limit;    // where the zoom rests
  } cases[] = {{"spread past the largest zoom", 3.0, 1.5}, {"closed past the smallest", 0.2, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chart->setZoomScale(1);
    chart->setContentOffset(Point(0, 0));
    zooming.ends.clear();
    pinch(Point(160, 300), {std::sqrt(c.fingers), c.fingers}, false);
    // Past the limit the zoom goes only part of the way the fingers do.
    const double shown = chart->zoomScale();
    if (c.fingers > 1) {
      EXPECT_GT(shown, c.limit);
      EXPECT_LT(shown, c.fingers);
    } else {
      EXPECT_LT(shown, c.limit);
      EXPECT_GT(shown, c.fingers);
    }
    window->sendPinch(TouchPhase::Ended, Point(160, 300), c.fingers);
    EXPECT_TRUE(chart->isZooming());
    advance(0.15);
    EXPECT_NE(chart->zoomScale(), shown);  // on its way back
    EXPECT_NE(chart->zoomScale(), c.limit);
    advance(0.2);
    EXPECT_DOUBLE_EQ(chart->zoomScale(), c.limit);
    EXPECT_FALSE(chart->isZooming());
    EXPECT_EQ(zooming.ends, std::vector<double>{c.limit});
    // Resting, the offset is one the content can rest at.
    const Point o = chart->contentOffset();
    EXPECT_GE(o.x, chart->minimumContentOffset().x);
    EXPECT_LE(o.x, chart->maximumContentOffset().x);
    EXPECT_LE(o.y, chart->maximumContentOffset().y);
  }
}

TEST_F(PinchTest, WithoutBouncingTheZoomStopsAtItsLimits) {
  chart->setBouncesZoom(false);
  pinch(Point(160, 300), {2.0, 4.0}, false);
  EXPECT_DOUBLE_EQ(chart->zoomScale(), 1.5);
  window->sendPinch(TouchPhase::Ended, Point(160, 300), 4.0);
  EXPECT_FALSE(chart->isZooming());
}

TEST_F(PinchTest, AScrollViewThatCannotZoomLeavesThePinchAlone) {
  chart->setMaximumZoomScale(0.5);
  chart->setMinimumZoomScale(0.5);
  pinch(Point(160, 300), {2.0});
  EXPECT_DOUBLE_EQ(chart->zoomScale(), 1);
  EXPECT_TRUE(zooming.ends.empty());
  // Nor does a pinch on the window outside it do anything.
  chart->setMaximumZoomScale(1.5);
  pinch(Point(160, 50), {2.0});
  EXPECT_DOUBLE_EQ(chart->zoomScale(), 1);
}
