// The boarding position in the running application: a route search through
// the local gateway whose reply carries the train's formations, the route
// page's station drawer opening the screen, a recommended car telling about
// its own position and gates, and the screen closing again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Base/Json.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTTransitBoardViewController.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "RouteResultSupport.h"
#include "Sim/Simulator.h"
#include "Traffic/VTReportDirectionViewController.h"
#include "Traffic/VTReportFormViewController.h"
#include "Traffic/VTReportViewController.h"
#include "TrafficRoutes.h"
#include "UI/AlertView.h"
#include "View/ScreenImage.h"

namespace {

using namespace rd;

// Two formations of the train from 東京 to 新宿; the engine lists the
// positions of the ten-car formation out of order, each with its gates.
std::string boardingTrip(const std::string& kind = "各駅停車", const std::string& boundFor = "池袋") {
  base::Value train = leg("1", "JR山手線", point("東京", "20001", "09:00"), point("新宿", "20015", "09:30"));
  if (!kind.empty()) train.set("kind", T(kind));
  if (!boundFor.empty()) train.set("boundFor", T(boundFor));
  train.set("transferPositionInfo", base::json::parse(R"({"trainFormationInfo":[
    {"numberOfCarInfo":{"~T":"10"},
     "numberOfCarWithNumberInfo":{"positionNumber":[{"~T":"7"},{"~T":"3"}]},
     "complementaryPosInfoList":{"complementaryPosInfo":[
       {"ticketGateList":{"ticketGate":[{"ticketGateName":{"~T":"南口"}}]}},
       {"ticketGateList":{"ticketGate":[{"ticketGateName":{"~T":"東口"}},{"ticketGateName":{"~T":"中央東口"}}]}}]}},
    {"numberOfCarInfo":{"~T":"4"},
     "numberOfCarWithNumberInfo":{"positionNumber":[{"~T":"1"}]},
     "complementaryPosInfoList":{"complementaryPosInfo":[
       {"ticketGateList":{"ticketGate":[{"ticketGateName":{"~T":"西口"}}]}}]}}]})"));
  return base::json::write(document(base::Value::array({route(base::Value::array({std::move(train)}), "200", "0")})));
}

class RouteBoardingFlowTest : public RouteResult {
 protected:
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    RouteResult::TearDown();
  }
  VTTransitRouteViewController& page() { return *screen->routeViewControllers().at(0); }
  // Opens the departure row's drawer and presses one of its functions; the
  // screen it presents.
  ui::ViewController* pressDepartureFunction(int tag, const std::string& trip = boardingTrip()) {
    pin(gateway::Response::json(trip));
    screen = search("SF=20001&ST=20015&DT=20250602&TM=0900");
    if (!screen) return nullptr;
    EXPECT_TRUE(runScript("wait 0.5"));
    const auto& styles = page().cellStyles();
    const int row = static_cast<int>(std::find(styles.begin(), styles.end(),
                                               std::string(VTTransitStationCell::kStyleDeparture)) -
                                     styles.begin());
    ui::TableView& table = *page().tableView();
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath(ui::IndexPath(0, row));
    const ui::Point p = table.convertPoint(ui::Point(r.origin.x + 250, r.midY()), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                          std::to_string(static_cast<int>(p.y)) + "; wait 0.3"));
    auto cell = std::dynamic_pointer_cast<VTTransitStationCell>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)));
    EXPECT_TRUE(cell && cell->isFunctionViewOpened());
    if (!cell) return nullptr;
    ui::Control* button = cell->functionButton(tag);
    EXPECT_TRUE(button && button->isEnabled());
    if (!button) return nullptr;
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(runScript("wait 0.6"));
    return presented();
  }
  VTTransitBoardViewController* openBoarding(const std::string& trip = boardingTrip()) {
    return dynamic_cast<VTTransitBoardViewController*>(pressDepartureFunction(VTTransitStationCell::kBoardingTag, trip));
  }
  // Taps a car as a finger would.
  void tapCar(VTBoardCarNumberView* car) {
    const ui::Point p = car->convertPoint(car->bounds().center(), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                          std::to_string(static_cast<int>(p.y)) + "; wait 0.3"));
  }

  VTTransitResultController* screen = nullptr;
};

TEST_F(RouteBoardingFlowTest, TheDrawerOpensTheFormationsAndEachMarkedCarTellsItsOwnGates) {
  VTTransitBoardViewController* board = openBoarding();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->lineLabel()->text(), "JR山手線");
  EXPECT_EQ(board->destinationLabel()->text(), "各駅停車 池袋行き");
  EXPECT_EQ(board->cars(1).size(), 10u);
  EXPECT_EQ(board->cars(2).size(), 4u);
  EXPECT_TRUE(board->cars(3).empty());
  EXPECT_EQ(board->messageLabel()->text().rfind("・新宿駅で改札に近くなる乗車位置を表しています。\n\n", 0), 0u);

  // Car 3 is the second entry of the list: its gates are the second list's.
  tapCar(board->cars(1)[2]);
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alert->message(), "3両目(10両編成)\n\n新宿駅で以下の改札に近くなります。\n\n東口\n中央東口\n");
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.3"));
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);

  // An unmarked car takes no tap.
  tapCar(board->cars(1)[3]);
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);

  tapCar(board->cars(1)[6]);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "7両目(10両編成)\n\n新宿駅で以下の改札に近くなります。\n\n南口\n");
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.3"));

  // The bar's close button returns to the route page.
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(screens().size(), 1u);
}

// The drawer's report function starts the service-status report flow at the
// station, in the report flow's own screen: its lines and directions, closed
// as a whole by "閉じる"; a report sent from there returns to the route page.
TEST_F(RouteBoardingFlowTest, TheDestinationReadsAsAPrintedTimetable) {
  struct Case {
    const char* kind;
    const char* boundFor;
    const char* shown;
  } cases[] = {
      {"各駅停車", "池袋", "各駅停車 池袋行き"},
      // A loop line's train that runs on round the loop names its heading.
      {"各駅停車", "品川・渋谷方面", "各駅停車 品川・渋谷方面"},
      {"快速", "東京行き", "快速 東京行き"},
      // A line without a destination shows its kind alone.
      {"内回り", "", "内回り"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boundFor);
    VTTransitBoardViewController* board = openBoarding(boardingTrip(c.kind, c.boundFor));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->destinationLabel()->text(), c.shown);
    board->dismissViewController(false);
    ui::ModalPanelView::dismissAll();
    ASSERT_TRUE(runScript("wait 0.6"));
    app->transitViewController()->sendTransitTop();
    ASSERT_TRUE(runScript("wait 0.6"));
  }
}

TEST_F(RouteBoardingFlowTest, TheDrawersReportStartsTheReportFlowAtThatStation) {
  auto openFlow = [&]() -> VTReportViewController* {
    return dynamic_cast<VTReportViewController*>(pressDepartureFunction(VTTransitStationCell::kReportTag));
  };
  VTReportViewController* flow = openFlow();
  ASSERT_NE(flow, nullptr);
  ASSERT_EQ(flow->childViewControllers().size(), 1u);
  auto* navigation = dynamic_cast<ui::NavigationController*>(flow->childViewControllers()[0].get());
  ASSERT_NE(navigation, nullptr);
  // The hosted stack fills the screen, a one-point black shadow to its left.
  ui::View& hosted = *navigation->view();
  EXPECT_EQ(hosted.superview(), flow->view());
  EXPECT_EQ(hosted.frame(), flow->view()->bounds());
  EXPECT_EQ(hosted.layer().shadowColor(), ui::Color::black());
  EXPECT_EQ(hosted.layer().shadowOffset(), ui::Size(-1, 0));
  EXPECT_DOUBLE_EQ(hosted.layer().shadowOpacity(), 1);
  auto* directions = dynamic_cast<VTReportDirectionViewController*>(navigation->topViewController());
  ASSERT_NE(directions, nullptr);
  EXPECT_EQ(directions->station(), "東京");
  EXPECT_TRUE(directions->isModalView());
  ASSERT_FALSE(directions->directionArray().empty());
  ASSERT_FALSE(directions->directionArray()[0].empty());
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr) << "東京 has directions to report";
  const std::string direction(directions->directionArray()[0][std::size_t{0}]["direction"].string());

  // A direction opens the form; back to the first step, the directions show again.
  ASSERT_TRUE(runScript("tap \"" + direction + "\"; wait 0.6"));
  EXPECT_NE(dynamic_cast<VTReportFormViewController*>(navigation->topViewController()), nullptr);
  flow->popToRootViewControllerAnimated(false);
  EXPECT_EQ(navigation->topViewController(), directions);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  // A report sent from the form goes to the gateway and closes the whole flow.
  ASSERT_TRUE(runScript("tap \"" + direction + "\"; wait 0.6; tap \"送信\"; wait 0.3"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), VTReportFormViewController::kConfirm);
  ASSERT_TRUE(ui::AlertView::topAlert()->tapButtonWithTitle("OK"));
  // The gateway's answer comes back on the loop; the flow then slides away.
  ASSERT_TRUE(runUntil([&] { return toast() == VTReportFormViewController::kDone; }));
  ASSERT_TRUE(runScript("wait 1"));
  ASSERT_EQ(presented(), nullptr);
  ASSERT_EQ(gateway.traffic().receivedMessages().size(), 1u);
  EXPECT_NE(gateway.traffic().receivedMessages()[0].find("東京付近"), std::string::npos)
      << gateway.traffic().receivedMessages()[0];
  EXPECT_EQ(screens().size(), 1u);

  // Opened again, "閉じる" closes the flow as a whole.
  ASSERT_NE(openFlow(), nullptr);
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(screens().size(), 1u);
}

// The screen drawn with the real fonts and images, to $VT_SCREENSHOT_DIR
// when set, else a temporary folder.
TEST_F(RouteBoardingFlowTest, Screenshot) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  base::files::createDirectories(folder);
  ASSERT_NE(openBoarding(), nullptr);
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(folder, "boarding-position.png")));
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.6"));
  ASSERT_NE(dynamic_cast<VTReportViewController*>(pressDepartureFunction(VTTransitStationCell::kReportTag)), nullptr);
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(folder, "report-flow-at-station.png")));
}

}  // namespace
