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
#include "Render/Renderer.h"
#include "RouteDetail/VTExitAnnotation.h"
#include "RouteDetail/VTExitMapViewController.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "RouteResultSupport.h"
#include "Sim/Simulator.h"
#include "UI/AlertView.h"
#include "UI/MapView.h"
#include "View/ScreenImage.h"
#include "View/VTMapFailureFlag.h"
#include "View/VTNavigationBar.h"

namespace {

using namespace rd;

class RouteMapsFlowTest : public RouteResult {
 protected:
  void TearDown() override {
    ui::MapView::setLoadingFailsForTesting(false);
    ui::ModalPanelView::dismissAll();
    RouteResult::TearDown();
  }
  VTTransitRouteViewController& page() { return *screen->routeViewControllers().at(0); }
  // Waits until the shared network manager has answered every request.
  void settle(double seconds = 1) {
    runUntil([] { return !VTNetworkManager::sharedManager().isConnection(); });
    EXPECT_TRUE(runScript("wait " + std::to_string(seconds)));
  }
  int rowOfStyle(const std::string& style) {
    const auto& styles = page().cellStyles();
    return static_cast<int>(std::find(styles.begin(), styles.end(), style) - styles.begin());
  }
  // Opens the drawer of the first row of `style` and presses its exit-map function.
  VTExitMapViewController* openExitMap(const std::string& style = VTTransitStationCell::kStyleDeparture) {
    const int row = rowOfStyle(style);
    ui::TableView& table = *page().tableView();
    table.scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath(ui::IndexPath(0, row));
    const ui::Point p = table.convertPoint(ui::Point(r.origin.x + 250, r.midY()), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                          std::to_string(static_cast<int>(p.y)) + "; wait 0.3"));
    auto cell = std::dynamic_pointer_cast<VTTransitStationCell>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)));
    EXPECT_TRUE(cell && cell->isFunctionViewOpened());
    if (!cell) return nullptr;
    ui::Control* button = cell->functionButton(VTTransitStationCell::kExitMapTag);
    EXPECT_TRUE(button && button->isEnabled());
    if (!button) return nullptr;
    const ui::Point b = button->convertPoint(button->bounds().center(), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(b.x)) + " " +
                          std::to_string(static_cast<int>(b.y)) + "; wait 0.6"));
    return dynamic_cast<VTExitMapViewController*>(presented());
  }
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
    from.set("coordinate", base::Value::dictionary({{"latitude", T("35.684000")}, {"longitude", T("139.770000")}}));
    base::Value walk = leg("1", "徒歩", std::move(from), point("東京", "20001", "09:00"), "徒歩");
    base::Value train = leg("2", "JR山手線", point("東京", "20001", "09:00"), point("新宿", "20015", "09:30"));
    return base::json::write(
        document(base::Value::array({route(base::Value::array({std::move(walk), std::move(train)}), "200", "0")})));
  }

  VTTransitResultController* screen = nullptr;
};

TEST_F(RouteMapsFlowTest, TheExitMapShowsTheStationsExitsFromTheGateway) {
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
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
  const ui::CoordinateRegion region = map->mapView()->region();
  EXPECT_NEAR(region.center.latitude, (north + south) / 2, 1e-6);
  EXPECT_NEAR(region.center.longitude, (east + west) / 2, 1e-6);
  EXPECT_GE(region.span.latitudeDelta, (north - south) * 1.19);
  EXPECT_GE(region.span.longitudeDelta, (east - west) * 1.19);
  EXPECT_LT(region.span.latitudeDelta, 0.02) << "the exits, not the whole city";

  // Tapping a pin shows its name.
  ui::AnnotationView* south_pin = map->mapView()->viewForAnnotation(pins[2]);  // 丸の内南口
  const ui::Point head = south_pin->convertPoint(ui::Point(south_pin->bounds().width() / 2, 6), nullptr);
  ASSERT_TRUE(runScript("tap " + std::to_string(static_cast<int>(head.x)) + " " +
                        std::to_string(static_cast<int>(head.y)) + "; wait 0.3"));
  ASSERT_NE(map->mapView()->calloutView(), nullptr);
  EXPECT_EQ(map->mapView()->calloutView()->titleLabel().text(), "丸の内南口");

  // The bar's close button returns to the route page.
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  EXPECT_EQ(presented(), nullptr);
}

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
      gateway.onFunction("401", [r = *c.reply](const gateway::Request&, gateway::LocalGateway&) { return r; });
    } else {
      VTGatewayRequest::setBaseURL("http://127.0.0.1:1");
    }
    VTExitMapViewController* map = openExitMap();
    ASSERT_NE(map, nullptr);
    const ui::CoordinateRegion opening = map->mapView()->region();
    settle();
    EXPECT_EQ(title(*map), "出口情報");
    EXPECT_TRUE(exitPins(*map->mapView()).empty());
    EXPECT_EQ(map->mapView()->region(), opening);
    EXPECT_NEAR(opening.center.latitude, 35.681236, 1e-9);
    EXPECT_EQ(toast(), "") << "no message";
    ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
    VTGatewayRequest::setBaseURL(gateway.baseURL());
  }
}

TEST_F(RouteMapsFlowTest, APlaceGetsTheMapAroundItWithoutARequest) {
  pin(gateway::Response::json(tripFromAPlace()));
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0900");
  ASSERT_NE(screen, nullptr);
  const int asked = gateway.requestCount("401");
  VTExitMapViewController* map = openExitMap();
  ASSERT_NE(map, nullptr);
  settle();
  EXPECT_EQ(title(*map), "周辺地図");
  EXPECT_EQ(gateway.requestCount("401"), asked);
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
  VTMapFailureFlag::sharedManager().mapDidFinishLoading();
  ui::MapView::setLoadingFailsForTesting(true);
  ASSERT_NE(openExitMap(), nullptr);
  settle(0.2);
  EXPECT_EQ(toast(), VTMapFailureFlag::kMessage);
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

// The screens drawn with the real fonts and images, to $VT_SCREENSHOT_DIR
// when set, else a temporary folder.
std::string shotFolder() {
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  base::files::createDirectories(folder);
  return folder;
}

TEST_F(RouteMapsFlowTest, ExitMapScreenshot) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  screen = search("SF=20001&ST=20015&DT=20250602&TM=0800&SR=0");
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(openExitMap(), nullptr);
  settle();
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(shotFolder(), "exit-map.png")));
}

}  // namespace
