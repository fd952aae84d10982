// The service status along a route in the running application: a route
// search through the local gateway whose reply carries service notices, the
// line row's status button opening them, and the avoid-lines button
// searching the route again without the affected lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Base/Json.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Model/VTSQLiteManager.h"
#include "Render/Renderer.h"
#include "RouteDetail/VTTransitLineCell.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitTrafficViewController.h"
#include "RouteResultSupport.h"
#include "Sim/Simulator.h"
#include "View/ScreenImage.h"
#include "View/VTLabel.h"

namespace {

using namespace rd;

// One train from 東京 to 新宿 whose line has notices of two companies and
// two lines to avoid.
std::string delayedTrip() {
  base::Value train = leg("1", "JR中央線快速", point("東京", "20001", "09:00"), point("新宿", "20015", "09:30"));
  // The line carries only the id 1002, which picks its notices out of the list below. The notice
  // under 1001 is there to show that another line's text stays out of the panel.
  train.set("trafficInfo", base::json::parse(R"({"ID":[{"~T":"1002"}]})"));
  // These two codes come back in the avoid-lines request as hexadecimal: 12 is C and 305 is 131
  // (256 + 48 + 1).
  train.set("blockLineCodeList", base::json::parse(R"({"blockLineCode":[{"~T":"12"},{"~T":"305"}]})"));
  base::Value doc = document(base::Value::array({route(base::Value::array({std::move(train)}), "200", "0")}));
  // Company 1 has two notices for id 1002, one of them with the four-digit time "2015", and
  // company 2 has one. The panel test therefore expects two provider lines and three notices, in
  // this order.
  doc.child("trainDoc").set("trafficInfoNotice", base::json::parse(R"({
    "dateTime":{"~T":"201512150905"},
    "trafficInfoList":[
      {"~A":{"company":"1"},"trafficInfoDetail":[
        {"~A":{"id":"1001"},"lineName":{"~T":"JR山手線"},"infoDetailList":{"infoDetail":[
          {"dateTime":{"~T":"201512150700"},"text":{"~T":"別の路線"}}]}},
        {"~A":{"id":"1002"},"lineName":{"~T":"JR中央線快速"},"infoDetailList":{"infoDetail":[
          {"dateTime":{"~T":"201512150740"},"text":{"~T":"7時25分頃、四ツ谷駅で発生した人身事故の影響で、ダイヤが乱れています。"}},
          {"dateTime":{"~T":"2015"},"text":{"~T":"短い日時"}}]}}]},
      {"~A":{"company":"2"},"trafficInfoDetail":[
        {"~A":{"id":"1002"},"lineName":{"~T":"JR中央線快速"},"infoDetailList":{"infoDetail":[
          {"dateTime":{"~T":"201512150810"},"text":{"~T":"運転を再開しました。"}}]}}]}]})"));
  return base::json::write(doc);
}

// Each test calls openTraffic() first: it pins the reply, searches and taps the status button, so
// the panel on screen always comes from delayedTrip().
class RouteTrafficFlowTest : public RouteResult {
 protected:
  // Panels go first, so that the base teardown does not run with one still showing.
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    RouteResult::TearDown();
  }
  // The pinned reply holds a single route, so index 0 is its page; at() throws if the result has
  // no pages.
  VTTransitRouteViewController& page() { return *top()->routeViewControllers().at(0); }
  // Returns null when the search fails, the row has no line cell or something else is presented,
  // so callers must check the result before using it.
  VTTransitTrafficViewController* openTraffic() {
    pin(gateway::Response::json(delayedTrip()));
    if (!search("SF=20001&ST=20015&DT=20250602&TM=0900")) return nullptr;
    EXPECT_TRUE(runScript("wait 0.5"));
    const auto& styles = page().cellStyles();
    // A row's position in cellStyles() is also its row number in section 0. Without a line style
    // the result is the number of styles, one past the last row.
    const int row = static_cast<int>(
        std::find(styles.begin(), styles.end(), std::string(VTTransitLineCell::kStyleLine)) - styles.begin());
    ui::TableView& table = *page().tableView();
    app->window()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<VTTransitLineCell>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)));
    // An EXPECT with an early return is used because gtest's ASSERT macros only work in functions
    // that return void.
    EXPECT_TRUE(cell && !cell->trafficButton()->isHidden());
    if (!cell) return nullptr;
    ui::Button* button = cell->trafficButton();
    // Converting to a null view gives window coordinates, which the tap command needs; fractions
    // are then cut off.
    const ui::Point p = button->convertPoint(button->bounds().center(), nullptr);
    EXPECT_TRUE(runScript("tap " + std::to_string(static_cast<int>(p.x)) + " " +
                          std::to_string(static_cast<int>(p.y)) + "; wait 0.6"));
    return dynamic_cast<VTTransitTrafficViewController*>(presented());
  }
  // Reads direct subviews only, in their stacking order, and skips whatever is not a label. Labels
  // nested deeper would not be listed.
  std::vector<std::string> texts(ui::View& v) {
    std::vector<std::string> out;
    for (const auto& s : v.subviews()) {
      if (auto* l = dynamic_cast<ui::Label*>(s.get())) out.push_back(l->text());
    }
    return out;
  }
};

TEST_F(RouteTrafficFlowTest, TheLineRowShowsItsNoticesAndAvoidingTheLinesSearchesAgain) {
  VTTransitTrafficViewController* traffic = openTraffic();
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->lineNameLabel()->text(), "JR中央線快速");
  EXPECT_EQ(traffic->headerLabel()->text(), "運行情報");
  EXPECT_EQ(traffic->headerTimeLabel()->text(), "2015年12月15日 9:05 更新");
  // Provider names are read from the database rather than written out here, and an unknown company
  // counts as an empty name.
  const auto first = VTSQLiteManager::sharedManager().getTrafficInfoCompany("1");
  const auto second = VTSQLiteManager::sharedManager().getTrafficInfoCompany("2");
  // Two companies' blocks, only the tapped line's detail; a short time reads blank.
  EXPECT_EQ(texts(*traffic->scrollView()),
            (std::vector<std::string>{"情報提供元:" + (first.empty() ? "" : first.front()), "12月15日 7:40 発表",
                                      "7時25分頃、四ツ谷駅で発生した人身事故の影響で、ダイヤが乱れています。", "",
                                      "短い日時", "情報提供元:" + (second.empty() ? "" : second.front()),
                                      "12月15日 8:10 発表", "運転を再開しました。"}));
  EXPECT_GT(traffic->scrollView()->contentSize().height, 33 * 2 + 30 * 3);

  ASSERT_TRUE(traffic->rerouteButton()->isEnabled());
  // The count is taken before the tap, so the wait below is for the new request and not for the
  // first search, which has already been answered.
  const std::size_t before = sentCount();
  ASSERT_TRUE(runScript("tap \"" + std::string(VTTransitTrafficViewController::kRerouteTitle) + "\""));
  waitForReply(before + 1);
  // Each code takes four hexadecimal digits, 000C and 0131, and the value is filled with zeros on
  // the left to sixteen digits.
  EXPECT_EQ(lastSent()["BL"].text(), "00000000000C0131");
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(screens().size(), 2u);
}

TEST_F(RouteTrafficFlowTest, Screenshot) {
  sim::installRenderer();
  // The snapshotter has to be in place before the script's screenshot command draws the screen.
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  base::files::createDirectories(folder);
  ASSERT_NE(openTraffic(), nullptr);
  EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(folder, "route-service-status.png")));
}

}  // namespace
