// Turning the device sideways on a route result: the station strip of the
// route shown lies over the window, its marker and clock follow the clock
// (here the virtual one, set to the morning of the search), its ticks pause
// while a finger drags the strip, a finger along it as it lies on the screen
// scrolls it, and it goes away on the turn back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Common/AddFormatter.h"
#include "Model/VTRouteDocument.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTTransitStationListContentView.h"
#include "RouteDetail/VTTransitStationListView.h"
#include "RouteDetail/VTTransitStationSchedule.h"
#include "RouteResultSupport.h"
#include "Services/MotionControl.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "UI/EventDriver.h"

namespace {

class StationStripFlow : public RouteResult {
 protected:
  void SetUp() override {
    RouteResult::SetUp();
    // 2 June 2025, 07:55 in Tokyo: before the first train of the 08:00 search.
    base::useVirtualClock(*AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm", "2025/06/02 07:55"));
  }
  static void advance(double seconds) { base::RunLoop::main().advance(seconds); }
  static void turn(svc::DeviceOrientation orientation) {
    svc::Motion::feedOrientation(orientation);
    advance(1);
  }
  // The departure of the route's first leg.
  static std::optional<base::Date> departure(const base::Value& route) {
    const auto legs = VTRouteDocument::nodes(VTRouteDocument::lines(route));
    if (legs.empty()) return std::nullopt;
    const base::Value& from = (*legs.front())["stationFrom"];
    return VTTransitStationSchedule::instant(from["date"], from["time"]);
  }
  static double markerX(VTTransitStationListView& strip) { return strip.timeIndicator()->frame().origin.x; }
  // Where a screenshot goes: $VT_SCREENSHOT_DIR when set, else a temporary folder.
  static std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    return base::Paths::join(folder, name);
  }
};

TEST_F(StationStripFlow, TheStripFollowsTheClockPausesWhileDraggedAndGoesOnTheTurnBack) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  advance(1);  // the push ends
  const std::optional<base::Date> leaves = departure(screen->currentRouteDictionary());
  ASSERT_TRUE(leaves);
  ASSERT_GT(leaves->timeIntervalSince(base::Date::now()), 0) << "the search runs before the first train";

  turn(svc::DeviceOrientation::landscapeLeft);
  VTTransitStationListView* strip = screen->stationListView();
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(strip->window(), nullptr);
  ASSERT_NE(strip->route(), nullptr);
  EXPECT_TRUE(*strip->route() == screen->currentRouteDictionary());
  EXPECT_FALSE(strip->schedule().empty());
  // Before the departure: parked in grey just before the first station, the clock showing the time.
  const double contentX = strip->contentView()->frame().origin.x;
  EXPECT_EQ(markerX(*strip), contentX - 10);
  EXPECT_EQ(strip->timeIndicator()->lineColor(), VTTransitStationListView::parkedColor());
  EXPECT_EQ(strip->timeView()->text(), AddFormatter::stringWithFormat(base::Date::now(), "HH:mm"));

  // Twenty and forty seconds after the departure the marker moves on along the first stretch.
  base::RunLoop::main().advanceTo(leaves->addingSeconds(20));
  const double early = markerX(*strip);
  EXPECT_EQ(strip->timeIndicator()->lineColor(), VTTransitStationListView::movingColor());
  EXPECT_GT(early, contentX + 20);
  base::RunLoop::main().advanceTo(leaves->addingSeconds(40));
  const double later = markerX(*strip);
  EXPECT_GT(later, early);
  EXPECT_EQ(strip->timeView()->text(), AddFormatter::stringWithFormat(base::Date::now(), "HH:mm"));

  // A finger dragging along the strip (up the upright screen, the strip
  // lying turned): no ticks until it lifts.
  ui::EventDriver driver;
  driver.touchDown(ui::Point(160, 320));
  for (int step = 1; step <= 5; ++step) {
    advance(0.02);
    driver.touchMove(ui::Point(160, 320 - 12 * step));
  }
  ASSERT_TRUE(strip->isDragging());
  const double held = markerX(*strip);
  advance(3);
  EXPECT_EQ(markerX(*strip), held);
  driver.touchUp(ui::Point(160, 260));
  advance(1);
  EXPECT_GT(markerX(*strip), held);

  // Upright again: the strip leaves the window and stops at once.
  turn(svc::DeviceOrientation::portrait);
  EXPECT_EQ(strip->window(), nullptr);
  EXPECT_FALSE(strip->isTicking());
  const double stopped = markerX(*strip);
  advance(5);
  EXPECT_EQ(markerX(*strip), stopped);

  // Sideways again on the same route: the same strip, ticking again.
  turn(svc::DeviceOrientation::landscapeRight);
  EXPECT_EQ(screen->stationListView(), strip);
  EXPECT_TRUE(strip->isTicking());
  EXPECT_NE(strip->window(), nullptr);
}

TEST_F(StationStripFlow, AnotherRouteShownRebuildsTheStrip) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  advance(1);  // the push ends
  turn(svc::DeviceOrientation::landscapeLeft);
  VTTransitStationListView* strip = screen->stationListView();
  ASSERT_NE(strip, nullptr);
  const VTTransitStationListContentView* first = strip->contentView();
  turn(svc::DeviceOrientation::portrait);
  screen->selectRouteId(2, 0);
  advance(1);
  turn(svc::DeviceOrientation::landscapeLeft);
  EXPECT_TRUE(*strip->route() == screen->currentRouteDictionary());
  EXPECT_NE(strip->contentView(), first);
  EXPECT_EQ(strip->contentOffset().x, 0);
}

// Either way the device turns, a finger moving along the strip as it lies on
// the upright screen scrolls it with the finger and a flick carries it on;
// a finger across it leaves it where it is.
TEST_F(StationStripFlow, TheStripScrollsAlongItselfAsItLiesOnTheScreen) {
  sim::installRenderer();
  // A long route, its strip several screens long.
  VTTransitResultController* screen = search("SF=20001&ST=20142&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  advance(1);  // the push ends
  struct Case {
    svc::DeviceOrientation orientation;
    const char* name;
    double onward;  // which way along the screen's y a finger brings later stations in
  } cases[] = {
      {svc::DeviceOrientation::landscapeLeft, "left", -1},
      {svc::DeviceOrientation::landscapeRight, "right", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    turn(c.orientation);
    VTTransitStationListView* strip = screen->stationListView();
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->contentSize().width, strip->bounds().width() + 300) << "a route longer than the screen";
    const double start = strip->contentOffset().x;
    const ui::Point middle(160, 284);
    ui::EventDriver driver;

    // Slowly, resting before the lift: the stations follow the finger.
    driver.touchDown(ui::Point(middle.x, middle.y - 100 * c.onward));
    for (int step = 1; step <= 10; ++step) {
      advance(0.05);
      driver.touchMove(ui::Point(middle.x, middle.y - 100 * c.onward + 20 * step * c.onward));
    }
    advance(0.5);
    driver.touchUp(ui::Point(middle.x, middle.y + 100 * c.onward));
    EXPECT_NEAR(strip->contentOffset().x, start + 200, 1e-6);
    EXPECT_FALSE(strip->isDecelerating());
    if (c.orientation == svc::DeviceOrientation::landscapeLeft) {
      sim::UiDevice device;
      EXPECT_TRUE(sim::writeScreenshot(device, shotPath("station-strip-dragged.png")));
    }

    // Across it, sideways on the upright screen: nothing moves.
    driver.drag(ui::Point(60, middle.y), ui::Point(260, middle.y), 0.3);
    advance(2);
    EXPECT_NEAR(strip->contentOffset().x, start + 200, 1e-6);

    // A flick back: it goes on after the finger lifts, back to where it began.
    driver.drag(ui::Point(middle.x, middle.y), ui::Point(middle.x, middle.y - 60 * c.onward), 0.1);
    EXPECT_TRUE(strip->isDecelerating());
    advance(3);
    EXPECT_NEAR(strip->contentOffset().x, start, 1e-6);
  }
}

// The strip as the screen shows it (the window upright, the strip turned).
TEST_F(StationStripFlow, Screenshot) {
  sim::installRenderer();
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  advance(1);  // the push ends
  const std::optional<base::Date> leaves = departure(screen->currentRouteDictionary());
  ASSERT_TRUE(leaves);
  turn(svc::DeviceOrientation::landscapeLeft);
  base::RunLoop::main().advanceTo(leaves->addingSeconds(150));
  advance(1);
  const std::string path = shotPath("station-strip.png");
  sim::UiDevice device;
  EXPECT_TRUE(sim::writeScreenshot(device, path));
  EXPECT_TRUE(base::files::exists(path));
}

}  // namespace
