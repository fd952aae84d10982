// The two maps a route page opens, in the running application on the local
// gateway: the station exit map from a station row's drawer ("401") and the
// walking-path map from a walking leg's row ("410"), with the gateway
// answering, answering with a failure and out of reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Network/VTGatewayRequest.h"
#include "Personal/VTFeedbackRequest.h"
#include "Personal/VTFeedbackViewController.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTExitAnnotation.h"
#include "RouteDetail/VTExitMapViewController.h"
#include "RouteDetail/VTTransitLineCell.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "RouteDetail/VTWalkingRouteRequest.h"
#include "RouteDetail/VTWorkingMapViewController.h"
#include "RouteResultSupport.h"
#include "Services/URLOpener.h"
#include "Sim/Simulator.h"
#include "UI/AlertView.h"
#include "UI/MapView.h"
#include "View/ScreenImage.h"
#include "View/VTAppLaunchManager.h"
#include "View/VTMapFailureFlag.h"
#include "View/VTNavigationBar.h"

namespace {

using namespace rd;

// Fixture that runs a search, keeps its result screen in `screen`, and opens the maps from the
// first route page by real taps, so row layout and buttons are exercised along with the map
// controllers. A test pins the route reply it needs, or leaves the engine to answer, then searches
// and assigns `screen` before calling a helper that touches the page. The openers return null
// after a failed step, so callers stop on ASSERT_NE.
class RouteMapsFlowTest : public RouteResult {
 protected:
  void TearDown() override {
    // The failing-load switch is static and outlives the test; left on, the maps of later tests
    // would fail to load too. Panels are dismissed next, before the base class tears down.
    ui::MapView::setLoadingFailsForTesting(false);
    ui::ModalPanelView::dismissAll();
    RouteResult::TearDown();
  }
  // Needs `screen` set. at(0) throws when the result has no route page, which ends the test
  // instead of reading past the vector.
  VTTransitRouteViewController& page() { return *screen->routeViewControllers().at(0); }
  // Waits until the shared network manager has answered every request.
  void settle(double seconds = 1) {
    // Two steps: first the network manager must have no connection left, then the application runs
    // on for `seconds` so that what follows the reply can happen. Tests that look at a toast pass
    // 0.2 to look while it is fresh.
    runUntil([] { return !VTNetworkManager::sharedManager().isConnection(); });
    EXPECT_TRUE(runScript("wait " + std::to_string(seconds)));
  }
  // Gives the index of the first row with this style. For a style the page lacks it gives the
  // number of rows, one past the last, not -1, so callers pass only styles their route has.
  int rowOfStyle(const std::string& style) {
    const auto& styles = page().cellStyles();
    return static_cast<int>(std::find(styles.begin(), styles.end(), style) - styles.begin());
  }
  // Opens the drawer of the first row of `style` and presses its exit-map function.
  VTExitMapViewController* openExitMap(const std::string& style = VTTransitStationCell::kStyleDeparture) {
    const int row = rowOfStyle(style);
    ui::TableView& table = *page().tableView();
    // The row is brought to the middle without animation and the window laid out at once, so the
    // rectangle read next is the row's final place on screen.
    table.scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath(ui::IndexPath(0, row));
    // The tap goes 250 points in from the row's left edge. The place matters: near the left edge
    // lies the station's time, whose tap opens the previous/next train overlay instead of the
    // drawer. Converting to nullptr gives window coordinates, which the script's tap uses.
    const ui::Point p = table.convertPoint(ui::Point(r.origin.x + 250, r.midY()), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                          std::to_string(static_cast<int>(p.y)) + "; wait 0.3"));
    auto cell = std::dynamic_pointer_cast<VTTransitStationCell>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)));
    EXPECT_TRUE(cell && cell->isFunctionViewOpened());
    // EXPECT_TRUE records the failure but lets the function run on, so the null cell needs its own
    // return before it is used. The button below is handled the same way.
    if (!cell) return nullptr;
    ui::Control* button = cell->functionButton(VTTransitStationCell::kExitMapTag);
    EXPECT_TRUE(button && button->isEnabled());
    if (!button) return nullptr;
    const ui::Point b = button->convertPoint(button->bounds().center(), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(b.x)) + " " +
                          std::to_string(static_cast<int>(b.y)) + "; wait 0.6"));
    // Null as well when the tap presented nothing or some other screen, so a non-null result
    // proves that the exit map is the one open.
    return dynamic_cast<VTExitMapViewController*>(presented());
  }
  // Keeps the map's own order and leaves out annotations of other types. The pointers are
  // borrowed: the map's annotation list owns the objects, so use them only while the map still
  // holds them.
  static std::vector<VTExitAnnotation*> exitPins(ui::MapView& map) {
    std::vector<VTExitAnnotation*> out;
    for (const auto& a : map.annotations()) {
      if (auto* exit = dynamic_cast<VTExitAnnotation*>(a.get())) out.push_back(exit);
    }
    return out;
  }
  static std::string title(VTExitMapViewController& map) { return map.navigationBar()->topItem()->title(); }
  // A route whose departure is a place (code 10900) with its position.
  static std::string tripFromAPlace() {
    base::Value from = point("出発地", "10900", "08:50");
    // The position travels as text nodes on the departure point itself. The place test expects the
    // map centred on exactly these numbers, 35.684 and 139.77.
    from.set("coordinate", base::Value::dictionary({{"latitude", T("35.684000")}, {"longitude", T("139.770000")}}));
    base::Value walk = leg("1", "徒歩", std::move(from), point("東京", "20001", "09:00"), "徒歩");
    base::Value train = leg("2", "JR山手線", point("東京", "20001", "09:00"), point("新宿", "20015", "09:30"));
    return base::json::write(
        document(base::Value::array({route(base::Value::array({std::move(walk), std::move(train)}), "200", "0")})));
  }

  // 東京 to 渋谷 by way of a walk from 有楽町's 銀座口 to 銀座.
  static std::string tripWithAWalk(const char* exitLatitude = "35.674380") {
    // Takes the point by value and hands back the copy with its position, so the calls can be
    // nested inside leg().
    auto at = [](base::Value p, const char* lat, const char* lng) {
      p.set("coordinate", base::Value::dictionary({{"latitude", T(lat)}, {"longitude", T(lng)}}));
      return p;
    };
    base::Value jr = leg("1", "JR山手線", point("東京", "20001", "09:00"),
                         at(point("有楽町", "20002", "09:02"), "35.675069", "139.763328"));
    // The walk starts at the station's position, 35.675069, but its exit has another, 35.674380 by
    // default. The difference lets a test tell which of the two the walking map used.
    base::Value from = at(point("有楽町", "20002", "09:02"), "35.675069", "139.763328");
    base::Value exit = base::Value::dictionary({{"stationExitName", T("銀座口")}});
    // Only the exit's latitude can be replaced. With "nan" the station still has a good position,
    // so the test also shows that the map does not fall back on it.
    exit.set("coordinate", base::Value::dictionary({{"latitude", T(exitLatitude)}, {"longitude", T("139.763920")}}));
    from.set("stationExitInfo", std::move(exit));
    base::Value walk = leg("2", "徒歩", std::move(from), at(point("銀座", "20084", "09:10"), "35.671989", "139.763965"),
                           "徒歩");
    base::Value metro = leg("3", "東京メトロ銀座線", at(point("銀座", "20084", "09:12"), "35.671989", "139.763965"),
                            at(point("渋谷", "20012", "09:28"), "35.658034", "139.701636"));
    return base::json::write(document(base::Value::array(
        {route(base::Value::array({std::move(jr), std::move(walk), std::move(metro)}), "370", "1")})));
  }
  // Opens the walking map from the walking leg's row.
  VTWorkingMapViewController* openWalkingMap() {
    ui::TableView& table = *page().tableView();
    // The walking leg is found by its button rather than by its style, since walking legs share
    // the plain line style with ordinary trains. Each row is scrolled into view before its cell is
    // asked for; station rows fail the cast and give no button.
    for (int row = 0; row < static_cast<int>(page().cellStyles().size()); ++row) {
      table.scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
      app->window()->layoutIfNeeded();
      auto cell = std::dynamic_pointer_cast<VTTransitLineCell>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)));
      ui::Button* button = cell ? cell->workMapButton() : nullptr;
      // A button with alpha 0 is there but not shown, so that row counts as having none. The first
      // visible button wins, which is enough for a trip with a single walk.
      if (!button || button->alpha() == 0) continue;
      const ui::Point b = button->convertPoint(button->bounds().center(), nullptr);
      EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(b.x)) + " " +
                            std::to_string(static_cast<int>(b.y)) + "; wait 0.6"));
      return dynamic_cast<VTWorkingMapViewController*>(presented());
    }
    // Reached only when no row shows the button. The failure is recorded without stopping, and the
    // null result makes the caller's ASSERT_NE end the test.
    ADD_FAILURE() << "no walking row";
    return nullptr;
  }
  VTWorkingMapViewController* searchAndOpenWalk() {
    // Pinned before the search, because the search is what fetches the route. The query's stations
    // match the trip, but the page is built from the pinned reply.
    pin(gateway::Response::json(tripWithAWalk()));
    screen = search("SF=20001&ST=20012&DT=20250602&TM=0900");
    return screen ? openWalkingMap() : nullptr;
  }
  static const ui::Polyline* pathLine(ui::MapView& map) {
    // Looks only at the overlay added last. Null means either that there are no overlays or that
    // the last one is not a polyline; the line itself stays the map's.
    return map.overlays().empty() ? nullptr : dynamic_cast<const ui::Polyline*>(map.overlays().back().get());
  }

  // Set by each test from search(); the page helpers dereference it without a check.
  // searchAndOpenWalk() sets it by itself.
  VTTransitResultController* screen = nullptr;
};

TEST_F(RouteMapsFlowTest, TheExitMapShowsTheStationsExitsFromTheGateway) {
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  // The count before the map opens; the test then asks for one more, so requests made earlier do
  // not matter.
  const int asked = gateway.requestCount("401");
  VTExitMapViewController* map = openExitMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(title(*map), "出口情報");
  EXPECT_EQ(map->stationCode(), "20001");
  EXPECT_NEAR(map->coordinate().latitude, 35.681236, 1e-9);
  settle();
  EXPECT_EQ(gateway.requestCount("401"), asked + 1);

  // 東京's seven exits as purple pins, the map fitted to them.
  const auto pins = exitPins(*map->mapView());
  ASSERT_EQ(pins.size(), 7u);
  EXPECT_EQ(pins[0]->title(), "丸の内北口");
  // Each extreme starts at the opposite end of its range, so the first pin replaces all four and
  // the later ones only widen the box.
  double north = -90, south = 90, east = -180, west = 180;
  for (VTExitAnnotation* pin : pins) {
    auto* view = dynamic_cast<ui::PinAnnotationView*>(map->mapView()->viewForAnnotation(pin));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pinColor(), ui::PinAnnotationColor::Purple);
    EXPECT_EQ(view->reuseIdentifier(), VTExitMapViewController::kExitPin);
    EXPECT_TRUE(view->canShowCallout());
    north = std::max(north, pin->coordinate().latitude);
    south = std::min(south, pin->coordinate().latitude);
    east = std::max(east, pin->coordinate().longitude);
    west = std::min(west, pin->coordinate().longitude);
  }
  // The region must be centred on the middle of the pins' box, not on the station, and span at
  // least 1.19 times the box each way: exits spread over 0.004 degrees need 0.00476 or more. The
  // upper limit of 0.02 degrees of latitude is about 2.2 km.
  const ui::CoordinateRegion region = map->mapView()->region();
  EXPECT_NEAR(region.center.latitude, (north + south) / 2, 1e-6);
  EXPECT_NEAR(region.center.longitude, (east + west) / 2, 1e-6);
  EXPECT_GE(region.span.latitudeDelta, (north - south) * 1.19);
  EXPECT_GE(region.span.longitudeDelta, (east - west) * 1.19);
  EXPECT_LT(region.span.latitudeDelta, 0.02) << "the exits, not the whole city";

  // Tapping a pin shows its name.
  ui::AnnotationView* south_pin = map->mapView()->viewForAnnotation(pins[2]);  // 丸の内南口
  // Aims 6 points below the top of the pin's view, halfway across, and so at the pin's head rather
  // than at the middle of the view.
  const ui::Point head = south_pin->convertPoint(ui::Point(south_pin->bounds().width() / 2, 6), nullptr);
  ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(head.x)) + " " +
                        std::to_string(static_cast<int>(head.y)) + "; wait 0.3"));
  ASSERT_NE(map->mapView()->calloutView(), nullptr);
  EXPECT_EQ(map->mapView()->calloutView()->titleLabel().text(), "丸の内南口");

  // The bar's close button returns to the route page.
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  EXPECT_EQ(presented(), nullptr);
}

// Whatever goes wrong with the exits, the map stays as it opened: same title, no pins, same region
// and no toast. One result screen serves all four cases, with the map opened and closed in each.
TEST_F(RouteMapsFlowTest, TheExitMapStaysAroundTheStationWhenTheGatewayFails) {
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* name;
    std::optional<gateway::Response> reply;  // nothing: the gateway is out of reach
  } cases[] = {
      {"failure code", gateway::Response::json(R"({"errorCode":"1"})")},
      {"not JSON", gateway::Response::json("<html>maintenance</html>", 503)},
      {"no exits", gateway::Response::json(R"({"errorCode":"","station":{"code":"20001","exits":[]}})")},
      {"out of reach", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      // The handler keeps its own copy of the reply and replaces the engine's answer for "401"
      // alone; the route already shown is not asked for again.
      gateway.onFunction("401", [r = *c.reply](const gateway::Request&, gateway::LocalGateway&) { return r; });
    } else {
      // Port 1 on the local machine stands for a gateway that cannot be reached: the connection
      // itself fails, so no reply of any kind comes back.
      VTGatewayRequest::setBaseURL("http://127.0.0.1:1");
    }
    VTExitMapViewController* map = openExitMap();
    ASSERT_NE(map, nullptr);
    // Read before the reply is waited for, so that the comparison after settle() shows whether the
    // failure moved the map.
    const ui::CoordinateRegion opening = map->mapView()->region();
    settle();
    EXPECT_EQ(title(*map), "出口情報");
    EXPECT_TRUE(exitPins(*map->mapView()).empty());
    EXPECT_EQ(map->mapView()->region(), opening);
    EXPECT_NEAR(opening.center.latitude, 35.681236, 1e-9);
    EXPECT_EQ(toast(), "") << "no message";
    ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
    // The base URL is shared by all requests, so it goes back to the local gateway at the end of
    // each round.
    VTGatewayRequest::setBaseURL(gateway.baseURL());
  }
}

TEST_F(RouteMapsFlowTest, APlaceGetsTheMapAroundItWithoutARequest) {
  pin(gateway::Response::json(tripFromAPlace()));
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0900");
  ASSERT_NE(screen, nullptr);
  // A place has no exits to ask for, so this count must still be the same once the network is
  // idle.
  const int asked = gateway.requestCount("401");
  VTExitMapViewController* map = openExitMap();
  ASSERT_NE(map, nullptr);
  settle();
  EXPECT_EQ(title(*map), "周辺地図");
  EXPECT_EQ(gateway.requestCount("401"), asked);
  // The spans are checked in metres, at 111,000 m to a degree of latitude. A degree of longitude
  // at 35.684 north is shorter by the cosine, 0.812, so about 90,160 m: 400 m is some 0.0036
  // degrees of latitude but 0.0044 of longitude. The smaller side must be 400 m, give or take 15.
  const ui::CoordinateRegion region = map->mapView()->region();
  EXPECT_NEAR(region.center.latitude, 35.684, 1e-9);
  EXPECT_NEAR(region.center.longitude, 139.77, 1e-9);
  // 400 m each way at the least (the map widens one side to its shape).
  EXPECT_NEAR(std::min(region.span.latitudeDelta * 111'000,
                       region.span.longitudeDelta * 111'000 * std::cos(35.684 * 3.14159265 / 180)),
              400, 15);
}

TEST_F(RouteMapsFlowTest, AMapThatFailsToLoadSaysSoOnceUntilAMapLoads) {
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  // The flag is shared by the whole application, so a failure left from earlier would silence the
  // first toast this test expects. Reporting a finished load clears it.
  VTMapFailureFlag::sharedManager().mapDidFinishLoading();
  ui::MapView::setLoadingFailsForTesting(true);
  ASSERT_NE(openExitMap(), nullptr);
  settle(0.2);
  EXPECT_EQ(toast(), VTMapFailureFlag::kMessage);
  // The 3 seconds let the first toast run out. Without them its timer could still be running at
  // the next check and pass for a second toast.
  ASSERT_TRUE(runScript("wait 3; tap \"閉じる\"; wait 0.6"));
  // A second failing map without a load between them: no toast.
  ASSERT_NE(openExitMap(), nullptr);
  settle(0.2);
  EXPECT_FALSE(VTToast::sharedManager().isTimerRunning());
  EXPECT_TRUE(VTMapFailureFlag::sharedManager().hasFailed());
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  // A map that loads clears the flag.
  ui::MapView::setLoadingFailsForTesting(false);
  ASSERT_NE(openExitMap(), nullptr);
  settle(0.2);
  EXPECT_FALSE(VTMapFailureFlag::sharedManager().hasFailed());
}

TEST_F(RouteMapsFlowTest, TheWalkingMapDrawsTheGatewaysPathBetweenItsEnds) {
  VTWorkingMapViewController* map = searchAndOpenWalk();
  ASSERT_NE(map, nullptr);
  ui::MapView& mapView = *map->mapView();
  EXPECT_EQ(map->navigationBar()->topItem()->title(), "徒歩ルート");
  const auto& right = map->navigationBar()->topItem()->rightBarButtonItems();
  ASSERT_EQ(right.size(), 2u);
  EXPECT_EQ(right[1]->title(), "MapFan+") << "the hand-over beside the tracking button at the edge";

  // The request carries the exit's position, not the station's.
  EXPECT_EQ(map->params()["FC"].string(), "410");
  // These are not quite the document's texts. The exit's 35.674380 is sent as 35.674381 and the
  // end's 139.763965 as 139.763962, the values that rounding to single precision gives.
  EXPECT_EQ(map->params()["stalati"].string(), "35.674381");
  EXPECT_EQ(map->params()["endlong"].string(), "139.763962");
  EXPECT_EQ(map->params()["coord"].string(), "wgs");

  // The ends: a green start with its exit, a red end, the start's callout open.
  std::vector<VTStationAnnotation*> ends;
  // The map may hold other annotations, and the order of the two ends is not relied on: the
  // departure flag decides which is the start.
  for (const auto& a : mapView.annotations()) {
    if (auto* end = dynamic_cast<VTStationAnnotation*>(a.get())) ends.push_back(end);
  }
  ASSERT_EQ(ends.size(), 2u);
  auto* start = ends[0]->isDeperture() ? ends[0] : ends[1];
  auto* finish = ends[0]->isDeperture() ? ends[1] : ends[0];
  EXPECT_EQ(start->title(), "有楽町");
  EXPECT_EQ(start->subtitle(), "銀座口 から");
  EXPECT_EQ(finish->title(), "銀座");
  EXPECT_EQ(finish->subtitle(), "へ");
  auto* startPin = dynamic_cast<ui::PinAnnotationView*>(mapView.viewForAnnotation(start));
  auto* finishPin = dynamic_cast<ui::PinAnnotationView*>(mapView.viewForAnnotation(finish));
  ASSERT_TRUE(startPin && finishPin);
  EXPECT_EQ(startPin->pinColor(), ui::PinAnnotationColor::Green);
  EXPECT_EQ(finishPin->pinColor(), ui::PinAnnotationColor::Red);
  EXPECT_EQ(startPin->reuseIdentifier(), VTWorkingMapViewController::kStartPin);
  EXPECT_EQ(finishPin->reuseIdentifier(), VTWorkingMapViewController::kEndPin);
  // Nothing has been tapped yet, so this callout was opened by the map itself.
  ASSERT_NE(mapView.calloutView(), nullptr);
  EXPECT_EQ(mapView.calloutView()->titleLabel().text(), "有楽町");
  EXPECT_EQ(mapView.calloutView()->subtitleLabel().text(), "銀座口 から");

  // The gateway's path along the street from the exit onwards (four of its
  // five points lie ahead of the exit) between the two ends.
  settle();
  const ui::Polyline* line = pathLine(mapView);
  ASSERT_NE(line, nullptr);
  // Six vertices: the start, the four points of the gateway's path that are kept, and the end.
  ASSERT_EQ(line->pointCount(), 6u);
  EXPECT_EQ(line->coordinates().front(), map->depLocation());
  EXPECT_EQ(line->coordinates().back(), map->arrLocation());
  const ui::OverlayRenderer* drawn = mapView.rendererForOverlay(line);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->strokeColor(), ui::Color(0, 0, 1));
  EXPECT_DOUBLE_EQ(drawn->alpha(), 0.4);
  EXPECT_DOUBLE_EQ(drawn->lineWidth(), 21);
  // Fitted to the path's points; the ends do not widen the box.
  double north = -90, south = 90;
  // Skips the first and last vertex, which are the walk's ends. With six vertices it runs over 1
  // to 4, the gateway's own points.
  for (std::size_t i = 1; i + 1 < line->pointCount(); ++i) {
    north = std::max(north, line->coordinates()[i].latitude);
    south = std::min(south, line->coordinates()[i].latitude);
  }
  EXPECT_NEAR(mapView.region().center.latitude, (north + south) / 2, 1e-6);
  EXPECT_EQ(toast(), "");

  // The bar's close button returns to the route page.
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  EXPECT_EQ(presented(), nullptr);
}

// Two outcomes are told apart. A reply without a usable path gives a line of two vertices, start
// to end, and the straight-line toast; no reply at all gives neither line nor toast.
TEST_F(RouteMapsFlowTest, WithoutAPathTheWalkingMapDrawsTheStraightLineAndSaysSo) {
  struct Case {
    const char* name;
    std::optional<gateway::Response> reply;  // nothing: the gateway is out of reach
    std::size_t vertices;                    // 0: no line at all
    const char* toast;
  } cases[] = {
      {"failure code", gateway::Response::json(R"({"errorCode":"2"})"), 2, VTWalkingRouteRequest::kStraightLineMessage},
      {"not JSON", gateway::Response::json("Service Unavailable", 503), 2, VTWalkingRouteRequest::kStraightLineMessage},
      {"no points", gateway::Response::json(R"({"errorCode":"","points":[]})"), 2,
       VTWalkingRouteRequest::kStraightLineMessage},
      {"out of reach", std::nullopt, 0, ""},
  };
  pin(gateway::Response::json(tripWithAWalk()));
  screen = search("SF=20001&ST=20012&DT=20250602&TM=0900");
  ASSERT_NE(screen, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      gateway.onFunction("410", [r = *c.reply](const gateway::Request&, gateway::LocalGateway&) { return r; });
    } else {
      VTGatewayRequest::setBaseURL("http://127.0.0.1:1");
    }
    VTWorkingMapViewController* map = openWalkingMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(runScript("wait 1"));  // the opening's fit is done
    const ui::CoordinateRegion opening = map->mapView()->region();
    // Only a tenth of a second follows the end of the connection, so the toast is read while it is
    // still the current one.
    runUntil([] { return !VTNetworkManager::sharedManager().isConnection(); });
    base::RunLoop::main().advance(0.1);
    const ui::Polyline* line = pathLine(*map->mapView());
    if (c.vertices == 0) {
      EXPECT_EQ(line, nullptr);
    } else {
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->pointCount(), c.vertices);
      EXPECT_EQ(line->coordinates().front(), map->depLocation());
      EXPECT_EQ(line->coordinates().back(), map->arrLocation());
    }
    if (*c.toast) {
      EXPECT_EQ(toast(), c.toast) << "the straight-line toast is the one left";
    } else {
      EXPECT_FALSE(VTToast::sharedManager().isTimerRunning()) << "no message";
    }
    EXPECT_EQ(map->mapView()->region(), opening) << "the map keeps the region of the opening";
    // Waiting 3 seconds before closing lets this round's toast end. The last case requires that no
    // toast timer is running, and a toast from the round before would break that.
    ASSERT_TRUE(runScript("wait 3; tap \"閉じる\"; wait 0.6"));
    VTGatewayRequest::setBaseURL(gateway.baseURL());
  }
}

// A walk whose start is at "nan": no pin at a made-up place, no path asked
// for, nothing handed to the navigation app, and the map says it failed.
TEST_F(RouteMapsFlowTest, AWalkWhoseEndDoesNotReadAsksForNoPath) {
  svc::URLOpener& opener = svc::URLOpener::sharedManager();
  opener.clearOpenedURLs();
  // The navigation app counts as installed here, so the empty list of opened URLs at the end shows
  // that the hand-over was refused for its missing position and not for want of the app. The
  // missing alert shows the same.
  opener.installScheme(VTAppLaunchManager::kScheme);
  pin(gateway::Response::json(tripWithAWalk("nan")));
  screen = search("SF=20001&ST=20012&DT=20250602&TM=0900");
  ASSERT_NE(screen, nullptr);
  const int asked = gateway.requestCount("410");
  VTWorkingMapViewController* map = openWalkingMap();
  ASSERT_NE(map, nullptr);
  settle(0.2);
  EXPECT_EQ(toast(), VTMapFailureFlag::kMessage);
  // A second, longer wait before counting, so that a path request sent late would still be
  // noticed.
  settle();
  EXPECT_EQ(gateway.requestCount("410"), asked);
  for (const auto& a : map->mapView()->annotations()) {
    EXPECT_EQ(dynamic_cast<VTStationAnnotation*>(a.get()), nullptr) << "no pin";
  }
  EXPECT_EQ(pathLine(*map->mapView()), nullptr);
  ASSERT_TRUE(runScript("tap \"MapFan+\"; wait 0.3"));
  EXPECT_TRUE(opener.openedURLs().empty());
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
}

TEST_F(RouteMapsFlowTest, TheWalkGoesToTheNavigationAppOrItsStorePage) {
  svc::URLOpener& opener = svc::URLOpener::sharedManager();
  opener.clearOpenedURLs();
  opener.installScheme(VTAppLaunchManager::kScheme);
  VTWorkingMapViewController* map = searchAndOpenWalk();
  ASSERT_NE(map, nullptr);
  settle();
  ASSERT_TRUE(runScript("tap \"MapFan+\"; wait 0.3"));
  // Exactly one URL. It carries the start as 35.674380, the document's own text, where the path
  // request has the rounded 35.674381.
  ASSERT_EQ(opener.openedURLs().size(), 1u);
  // The exit's position texts as the document gives them, every value escaped.
  EXPECT_EQ(opener.openedURLs()[0],
            "mapfanplus:/?BG=35.674380%2C139.763920&BGN=%E6%9C%89%E6%A5%BD%E7%94%BA%20%E9%8A%80%E5%BA%A7%E5%8F%A3"
            "&ED=35.671989%2C139.763965&EDN=%E9%8A%80%E5%BA%A7&RC=3&TYPE=RS");

  // Not installed: the alert, whose "AppStore" opens the store page.
  opener.uninstallScheme(VTAppLaunchManager::kScheme);
  // Emptied again so that the comparison below holds the store page alone; the URL from the first
  // hand-over would otherwise still be listed.
  opener.clearOpenedURLs();
  ASSERT_TRUE(runScript("tap \"MapFan+\"; wait 0.3"));
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "MapFan+");
  EXPECT_EQ(alert->message(), VTAppLaunchManager::kAlertMessage);
  ASSERT_TRUE(runScript("tap \"AppStore\"; wait 0.5"));
  EXPECT_EQ(opener.openedURLs(), std::vector<std::string>{VTAppLaunchManager::storeURL()});
  opener.clearOpenedURLs();
}

TEST_F(RouteMapsFlowTest, TheWalkingMapOpensTheFeedbackFormAboutTheWalk) {
  VTWorkingMapViewController* map = searchAndOpenWalk();
  ASSERT_NE(map, nullptr);
  settle();
  ui::Button* button = map->feedbackButton();
  ASSERT_NE(button, nullptr);
  const ui::Point b = button->convertPoint(button->bounds().center(), nullptr);
  ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(b.x)) + " " + std::to_string(static_cast<int>(b.y)) +
                        "; wait 0.6"));
  // The form is presented by the map, not by the route page, so it is asked of the map controller.
  auto* form = dynamic_cast<VTFeedbackViewController*>(map->presentedViewController());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->function(), VTFeedbackRequest::kWalkingRoute);
  ASSERT_TRUE(form->pkey().has_value());
  // The key is the map's request parameters joined as name=value in alphabetical order without
  // regard to case, which puts FC between endlong and stalati. The positions are the rounded ones
  // of the request.
  EXPECT_EQ(*form->pkey(),
            "coord=wgs&endlati=35.671989&endlong=139.763962&FC=410&stalati=35.674381&stalong=139.763916");
}

TEST_F(RouteMapsFlowTest, ARefusedLocationIsToldOnce) {
  VTWorkingMapViewController* map = searchAndOpenWalk();
  ASSERT_NE(map, nullptr);
  settle();
  // Tracking is switched on first, so that the final check proves that the refusal turned it off.
  map->mapView()->setUserTrackingMode(ui::UserTrackingMode::Follow, false);
  map->mapView()->failToLocateUser(ui::MapError{1, "denied"});
  // The same failure a second time must not stack another alert: after half a second one panel is
  // open, not two.
  map->mapView()->failToLocateUser(ui::MapError{1, "denied"});
  base::RunLoop::main().advance(0.5);
  EXPECT_EQ(ui::ModalPanelView::visiblePanels().size(), 1u);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), VTWorkingMapViewController::kAllowLocation);
  EXPECT_EQ(map->mapView()->userTrackingMode(), ui::UserTrackingMode::None);
}

// The screens drawn with the real fonts and images, to $VT_SCREENSHOT_DIR
// when set, else a temporary folder.
std::string shotFolder() {
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  // A variable that is set but empty counts as not set. The folder is created before its path is
  // returned, so a screenshot can be written there straight away.
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  base::files::createDirectories(folder);
  return folder;
}

// No picture is compared with a stored one. The test fails only when the screen does not open or
// the script reports that it could not run.
TEST_F(RouteMapsFlowTest, ExitMapScreenshot) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(openExitMap(), nullptr);
  settle();
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(shotFolder(), "exit-map.png")));
}

TEST_F(RouteMapsFlowTest, WalkingMapScreenshot) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  ASSERT_NE(searchAndOpenWalk(), nullptr);
  // Waits for the gateway's path, so that the picture shows the drawn line and the fitted region
  // rather than the map as it opened.
  settle();
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(shotFolder(), "walking-map.png")));
}

}  // namespace
