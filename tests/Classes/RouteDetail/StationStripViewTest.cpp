// The landscape strip itself: its landscape frame, the route it keeps, the
// centred narrow route, the half-second ticks that move the marker and the
// clock, where the marker parks before and after the journey, and the clock
// kept in the visible part.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/AddFormatter.h"
#include "RouteDetail/VTTransitStationListContentView.h"
#include "RouteDetail/VTTransitStationListView.h"
#include "RouteDetailTestSupport.h"

namespace {

using rd::T;

base::Date at(const std::string& text) { return *AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", text); }

base::Value lines(base::Value first, base::Value second) {
  base::Value out = base::Value::array();
  out.append(std::move(first));
  out.append(std::move(second));
  return out;
}

// 10:00 甲, 10:20 乙 (change, 10:25 on), 10:40 丙: 30 + 70 x 2 + 50 = 220 points.
base::Value journey() {
  return rd::route(lines(rd::leg("1", "線", rd::point("甲", "1", "10:00"), rd::point("乙", "2", "10:20")),
                         rd::leg("2", "線", rd::point("乙", "2", "10:25"), rd::point("丙", "3", "10:40"))));
}

// A departure and `passed` stations passed at a minute each, then the arrival.
base::Value longJourney(int passed) {
  base::Value stations = base::Value::array();
  for (int i = 1; i <= passed; ++i) {
    base::Value s = base::Value::dictionary();
    s.set("~A", rd::A({{"type", "stop"}}));
    s.set("station", base::Value::dictionary({{"stationName", T("駅")}}));
    s.set("time", base::Value::dictionary({{"hour", T("10")}, {"min", T(std::to_string(i))}}));
    stations.append(std::move(s));
  }
  base::Value leg = rd::leg("1", "線", rd::point("甲", "1", "10:00"), rd::point("乙", "2", "10:59"));
  leg.set("lineTransitInfoList", base::Value::dictionary({{"lineTransitInfo", std::move(stations)}}));
  base::Value legs = base::Value::array();
  legs.append(std::move(leg));
  return rd::route(std::move(legs));
}

class StationStrip : public rd::RouteDetailTest {
 protected:
  void SetUp() override {
    rd::RouteDetailTest::SetUp();
    strip = std::make_shared<VTTransitStationListView>(window->bounds());
    window->addSubview(strip);
  }
  void TearDown() override {
    strip->removeFromSuperview();
    strip.reset();
    rd::RouteDetailTest::TearDown();
  }
  static void setNow(const std::string& text) {
    static_cast<base::VirtualClock&>(base::clock()).set(at(text));
  }
  double markerX() const { return strip->timeIndicator()->frame().origin.x; }
  double clockX() const { return strip->timeView()->frame().origin.x; }
  double contentX() const { return strip->contentView()->frame().origin.x; }

  std::shared_ptr<VTTransitStationListView> strip;
};

TEST_F(StationStrip, LaidOutLandscapeAndBlack) {
  EXPECT_EQ(strip->bounds(), ui::Rect(0, 0, 568, 320));
  EXPECT_EQ(strip->backgroundColor(), ui::Color::black());
  EXPECT_FALSE(strip->showsHorizontalScrollIndicator());
  EXPECT_FALSE(strip->showsVerticalScrollIndicator());
  EXPECT_TRUE(strip->alwaysBounceHorizontal());
  EXPECT_FALSE(strip->isTicking());
  EXPECT_EQ(strip->route(), nullptr);
}

TEST_F(StationStrip, ANarrowRouteIsCentredAndTheMarkerWaitsOutsideUntilTheFirstTick) {
  const base::Value route = journey();
  strip->setRoute(&route);
  EXPECT_EQ(strip->contentView()->frame(), ui::Rect((568 - 220) / 2.0, 0, 220, 320));
  EXPECT_EQ(strip->contentSize(), ui::Size(220, 0));
  EXPECT_EQ(strip->timeView()->frame(), ui::Rect(-40, 0, 40, 20));
  EXPECT_EQ(strip->timeIndicator()->frame(), ui::Rect(-40, 0, 40, 320));
  EXPECT_EQ(strip->timeView()->font(), ui::Font("HelveticaNeue", 13));
  EXPECT_EQ(strip->timeView()->textColor(), VTTransitStationListView::movingColor());
  // The clock in front of the content, the marker in front of the clock.
  const auto& subviews = strip->subviews();
  ASSERT_GE(subviews.size(), 3u);
  EXPECT_EQ(subviews[subviews.size() - 1].get(), strip->timeIndicator());
  EXPECT_EQ(subviews[subviews.size() - 2].get(), strip->timeView());
  EXPECT_TRUE(strip->isTicking());
}

TEST_F(StationStrip, TicksMoveTheMarkerAndTheClock) {
  const base::Value route = journey();
  setNow("2025/06/02 10:04:59");
  strip->setRoute(&route);
  const double first = contentX() + 20;  // the marker over the first station's mark
  advance(1);  // ticks at 10:04:59.5 and 10:05
  // 10:05 is a quarter of the way to the change at 70 points.
  EXPECT_DOUBLE_EQ(markerX(), first + 70 * 5.0 / 20);
  EXPECT_EQ(strip->timeIndicator()->lineColor(), VTTransitStationListView::movingColor());
  EXPECT_EQ(strip->timeView()->text(), "10:05");
  EXPECT_DOUBLE_EQ(clockX(), markerX());
  // Waiting at the change, in the moving colour.
  setNow("2025/06/02 10:22:00");
  advance(0.5);
  EXPECT_DOUBLE_EQ(markerX(), first + 70);
  EXPECT_EQ(strip->timeIndicator()->lineColor(), VTTransitStationListView::movingColor());
  EXPECT_EQ(strip->timeView()->text(), "10:22");
}

TEST_F(StationStrip, BeforeTheDepartureAndAfterTheArrivalTheMarkerParksInGrey) {
  const base::Value route = journey();
  setNow("2025/06/02 09:30:00");
  strip->setRoute(&route);
  advance(0.5);
  EXPECT_EQ(markerX(), contentX() - 10);  // its line 30 points before the first mark's centre
  EXPECT_EQ(strip->timeIndicator()->lineColor(), VTTransitStationListView::parkedColor());
  EXPECT_EQ(strip->timeView()->text(), "09:30");
  setNow("2025/06/02 11:00:00");
  advance(0.5);
  EXPECT_EQ(markerX(), contentX() + 220 - 40 + 10);  // 30 points after the arrival mark's centre
  EXPECT_EQ(strip->timeView()->text(), "11:00");
}

TEST_F(StationStrip, TheSameRouteOnlyRestartsAnotherRebuilds) {
  const base::Value route = longJourney(20);
  strip->setRoute(&route);
  VTTransitStationListContentView* content = strip->contentView();
  EXPECT_EQ(contentX(), 0);
  strip->setContentOffset(ui::Point(300, 0));
  strip->stop();
  EXPECT_FALSE(strip->isTicking());
  // An equal copy (a redrawn document) is the same route.
  const base::Value copy = route.clone();
  strip->setRoute(&copy);
  EXPECT_TRUE(strip->isTicking());
  EXPECT_EQ(strip->contentView(), content);
  EXPECT_EQ(strip->contentOffset().x, 300);

  const base::Value other = journey();
  strip->setRoute(&other);
  EXPECT_NE(strip->contentView(), content);
  EXPECT_EQ(strip->contentOffset().x, 0);
  EXPECT_EQ(strip->route()->clone(), other.clone());
  EXPECT_EQ(strip->subviews().size(), 3u) << "the old content is gone";
}

TEST_F(StationStrip, StopKeepsWhatIsShownWithoutTicks) {
  const base::Value route = journey();
  setNow("2025/06/02 10:04:59");
  strip->setRoute(&route);
  advance(1);
  const double x = markerX();
  strip->stop();
  setNow("2025/06/02 10:10:00");
  advance(2);
  EXPECT_EQ(markerX(), x);
  EXPECT_EQ(strip->timeView()->text(), "10:05");
}

TEST_F(StationStrip, TheClockStaysInTheVisiblePart) {
  // 30 + 70 x 21 + 50 = 1550 points; at 10:19:30 the marker is half-way
  // from slot 19 to slot 20.
  const base::Value route = longJourney(20);
  setNow("2025/06/02 10:19:29");
  strip->setRoute(&route);
  advance(1);
  EXPECT_DOUBLE_EQ(markerX(), 20 + 70 * 19.5);
  EXPECT_EQ(clockX(), 568 - 40);  // waits at the right edge
  // The marker's glide over, without further ticks.
  strip->stop();
  advance(0.6);
  // Scrolled so that the marker is in view, the clock follows it.
  strip->setContentOffset(ui::Point(982, 0));
  EXPECT_DOUBLE_EQ(clockX(), 20 + 70 * 19.5);
  // Scrolled past the marker, the clock waits at the left edge.
  setNow("2025/06/02 10:01:29");
  strip->start();
  advance(1);
  strip->stop();
  advance(0.6);
  EXPECT_DOUBLE_EQ(markerX(), 20 + 70 * 1.5);
  strip->setContentOffset(ui::Point(500, 0));
  EXPECT_EQ(clockX(), 500);

  struct Case {
    double wanted, offset, expected;
  };
  for (const Case& c : {Case{100, 0, 100}, Case{-30, 0, 0}, Case{600, 0, 528}, Case{250, 300, 300}, Case{900, 300, 828}}) {
    EXPECT_EQ(VTTransitStationListView::clampedClockX(c.wanted, c.offset, 568, 40), c.expected) << c.wanted;
  }
}

}  // namespace
