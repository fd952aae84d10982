// Turning the device sideways on a route result: the station strip of the
// route shown lies over the window, its marker and clock follow the clock
// (here the virtual one, set to the morning of the search), its ticks pause
// while a finger drags the strip, and it goes away on the turn back.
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

  // A finger on the strip, dragging: no ticks until it lifts. (The
  // platform's scroll views take a drag's direction in window points.)
  ui::EventDriver driver;
  driver.touchDown(ui::Point(100, 284));
  for (int step = 1; step <= 5; ++step) {
    advance(0.02);
    driver.touchMove(ui::Point(100 + 12 * step, 284));
  }
  ASSERT_TRUE(strip->isDragging());
  const double held = markerX(*strip);
  advance(3);
  EXPECT_EQ(markerX(*strip), held);
  driver.touchUp(ui::Point(160, 284));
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

// The strip as the screen shows it (the window upright, the strip turned):
// to $VT_SCREENSHOT_DIR when set, else a temporary folder.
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
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  const std::string path = base::Paths::join(folder, "station-strip.png");
  sim::UiDevice device;
  EXPECT_TRUE(sim::writeScreenshot(device, path));
  EXPECT_TRUE(base::files::exists(path));
}

}  // namespace
