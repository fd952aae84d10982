// Route pages in the running application: a route search from the
// route-search tab through the app's client and the local gateway, its reply
// drawn by the result screen as one page per main route; the pages driven as
// a finger would through the simulator's script commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Common/AddFormatter.h"
#include "BuildSettings.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDocManager.h"
#include "Model/VTTransitResultArchive.h"
#include "Base/Archive.h"
#include "Reminder/VTMailToManager.h"
#include "RouteDetail/VTTransitHeaderView.h"
#include "RouteDetail/VTMovePrevNextView.h"
#include "RouteDetail/VTSuggestSelectView.h"
#include "RouteDetail/VTTrainTimeTableViews.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "RouteDetail/VTTransitTrainTableViewController.h"
#include "Render/Renderer.h"
#include "Services/URLOpener.h"
#include "RouteResultSupport.h"
#include "Sim/Simulator.h"
#include "UI/AlertView.h"
#include "View/ScreenImage.h"
#include "View/VTActionSheet.h"

namespace {

using namespace rd;
using Styles = std::vector<std::string>;

class RoutePageFlowTest : public RouteResult {
 protected:
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    RouteResult::TearDown();
  }
  // A search from the input; the result screen with its pages.
  VTTransitResultController& searchRoutes(const std::string& query) {
    // The input takes a URL's date and time only with a search type.
    screen = search(query + "&SR=0");
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(runScript("wait 0.5"));
    return *screen;
  }
  VTTransitRouteViewController& page(std::size_t i = 0) { return *screen->routeViewControllers().at(i); }
  ui::TableView& table(std::size_t i = 0) { return *page(i).tableView(); }
  // Scrolls the row to the middle of the page and answers its cell.
  template <typename Cell>
  std::shared_ptr<Cell> cell(int row, std::size_t i = 0) {
    table(i).scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table(i).cellForRowAtIndexPath(ui::IndexPath(0, row)));
  }
  // "tap X Y" at a point of a row of the page on screen, `x` points in from its left edge.
  std::string tapRow(int row, double x) {
    app->window()->layoutIfNeeded();
    const ui::Rect r = table().rectForRowAtIndexPath(ui::IndexPath(0, row));
    const ui::Point p = table().convertPoint(ui::Point(r.origin.x + x, r.midY()), nullptr);
    return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }
  int rowOf(const std::string& style, std::size_t i = 0) {
    const auto& styles = page(i).cellStyles();
    const auto at = std::find(styles.begin(), styles.end(), style);
    return at == styles.end() ? -1 : static_cast<int>(at - styles.begin());
  }
  static VTActionSheet* sheet() {
    VTActionSheet* found = nullptr;
    for (const auto& v : ui::Application::shared().keyWindow()->subviews()) {
      if (auto* s = dynamic_cast<VTActionSheet*>(v.get())) found = s;
    }
    return found;
  }
  // The y of the toolbar in the window.
  double toolBarY() const {
    ui::View* bar = screen->toolBarView();
    return bar->superview()->convertPoint(bar->frame().origin, nullptr).y;
  }
  double pagerY() const {
    ui::View* pager = screen->mainScrollView();
    return pager->superview()->convertPoint(pager->frame().origin, nullptr).y;
  }

  // Taps the time of a station row (its previous/next button) and answers the overlay it lays.
  VTMovePrevNextView* openPrevNext(const char* style) {
    const int row = rowOf(style);
    EXPECT_TRUE(cell<VTTransitStationCell>(row));
    EXPECT_TRUE(runScript(tapRow(row, 30) + "; wait 0.6"));
    VTMovePrevNextView* found = nullptr;
    for (const auto& v : app->window()->subviews()) {
      if (auto* o = dynamic_cast<VTMovePrevNextView*>(v.get())) found = o;
    }
    return found;
  }

  VTTransitResultController* screen = nullptr;
};

// A fare leg between two stations of the timetable.
base::Value fareLeg(const std::string& group, const std::string& name, base::Value from, base::Value to,
                    const std::string& fare, const std::string& fareIc, const std::string& railKind = "電車") {
  base::Value l = leg(group, name, std::move(from), std::move(to), railKind);
  l.set("basicFare", T(fare));
  l.set("basicFareIc", T(fareIc));
  return l;
}

// Every leg its own fare and charge section, as the engine numbers them.
base::Value sectioned(base::Value route) {
  base::Array& legs = route.child("lineList").child("line").mutableItems();
  for (std::size_t i = 0; i < legs.size(); ++i) {
    for (const char* key : {"basicFare", "basicFareIc", "chargeInfoList", "exceptChargeInfoList"}) {
      if (legs[i].has(key)) legs[i].child(key).set("~A", A({{"groupId", std::to_string(i + 1)}}));
    }
  }
  return route;
}

// Two main routes: one with every kind of row (walks from and to places, a
// Shinkansen with its charges between a travel pair, a through service, the
// Skyliner, another paid express, flights, notices), one plain transfer.
std::string everyKindOfRow() {
  base::Value legs = base::Value::array();
  legs.append(leg("1", "徒歩", point("丸の内の会社", "10900", "08:50"), point("東京", "20001", "08:55"), "徒歩"));
  base::Value shinkansen =
      fareLeg("2", "のぞみ37号", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"), "8910", "8910");
  shinkansen.set("railKindNote", T("新幹線"));
  shinkansen.set("chargeInfoList", chargeList({charge("自由席", "4960", true), charge("指定席", "5810", false),
                                               charge("グリーン車", "10680", false)}));
  shinkansen.set("exceptChargeInfoList", chargeList({charge("自由席", "4960", true), charge("指定席", "5810", false),
                                                     charge("グリーン車", "10680", false)}));
  shinkansen.set("lineMsgList", base::json::parse(R"({"lineMsg":[{"~A":{"type":"delay"},"~T":"東海道新幹線に遅れがあります"}]})"));
  legs.append(std::move(shinkansen));
  legs.append(fareLeg("3", "Osaka Metro御堂筋線", point("新大阪", "20141", "11:35"), point("江坂", "20143", "11:43"),
                      "240", "240"));
  legs.append(fareLeg("3", "北大阪急行線", point("江坂", "20143", "11:43"), point("千里中央", "20144", "11:52"), "100",
                      "100"));
  base::Value skyliner = fareLeg("4", "スカイライナー1号", point("千里中央", "20144", "12:00"),
                                 point("成田空港", "20116", "12:40"), "1270", "1264");
  skyliner.set("chargeInfoList", chargeList({charge("指定席", "1300", true)}));
  legs.append(std::move(skyliner));
  base::Value express = fareLeg("5", "特急あずさ", point("成田空港", "20116", "12:50"), point("羽田空港", "20121", "13:10"),
                                "1340", "1336");
  express.set("chargeInfoList", chargeList({charge("指定席", "1000", true)}));
  legs.append(std::move(express));
  legs.append(fareLeg("6", "JAL123便", point("羽田空港", "20121", "14:00"), point("大阪空港", "20142", "15:10"), "22000",
                      "22000", "飛行機"));
  legs.append(fareLeg("7", "XYZ001便", point("大阪空港", "20142", "16:00"), point("羽田空港", "20121", "17:10"), "22000",
                      "22000", "飛行機"));
  legs.append(leg("8", "徒歩", point("羽田空港", "20121", "17:20"), point("新宿の店", "10901", "17:30"), "徒歩"));
  base::Value first = route(std::move(legs), "63170", "7");
  first.set("fareIc", T("63156"));
  first.set("basicFare", T("55910"));  // without the chosen charges, 4960 + 1300 + 1000
  first.set("basicFareIc", T("55896"));
  first.set("suggestInfo", suggest("main", 0));

  base::Value transfer = base::Value::array();
  transfer.append(fareLeg("1", "JR京浜東北線", point("大宮", "20052", "08:30"), point("田端", "20023", "09:00"), "560",
                          "550"));
  transfer.append(fareLeg("2", "JR山手線", point("田端", "20023", "09:08"), point("新宿", "20015", "09:30"), "", ""));
  base::Value second = route(std::move(transfer), "560", "1");
  second.set("fareIc", T("550"));
  second.set("suggestInfo", suggest("main", 1));
  return base::json::write(document(base::Value::array({sectioned(std::move(first)), sectioned(std::move(second))})));
}

TEST_F(RoutePageFlowTest, EveryKindOfRowDrawersChargesICDisplayAndNotices) {
  pin(gateway::Response::json(everyKindOfRow()));
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0850");
  ASSERT_EQ(screen->routeViewControllers().size(), 2u);
  EXPECT_EQ(page().cellStyles(),
            (Styles{"VTCellStyleHeader", "VTCellStyleStationDeparture", "VTCellStyleLine", "VTCellStyleStationTransfer",
                    "VTCellStyleLineTravel", "VTCellStyleStationTransfer", "VTCellStyleLine", "VTCellStyleStationRiding",
                    "VTCellStyleLine", "VTCellStyleStationTransfer", "VTCellStyleLineKeisei",
                    "VTCellStyleStationTransfer", "VTCellStyleLineExp", "VTCellStyleStationTransfer",
                    "VTCellStyleLineAir", "VTCellStyleStationTransfer", "VTCellStyleLine",
                    "VTCellStyleStationTransfer", "VTCellStyleLine", "VTCellStyleStationArrival",
                    "VTCellStyleInformation"}));
  EXPECT_EQ(screen->titleLabel()->text(), "ルート 1");
  EXPECT_EQ(screen->subtitleLabel()->text(), "2025年6月2日");
  EXPECT_EQ(page(1).titleDictionary()["title1"].string(), "ルート 2");

  // The toolbar rests at the foot of the page's top inset and goes up with
  // the rows.
  const double bar = screen->toolBarView()->frame().height();
  EXPECT_EQ(table().contentOffset().y, -44);
  EXPECT_EQ(toolBarY(), pagerY() + 44 - bar);
  ASSERT_TRUE(runScript("drag 160 450 160 350 0.5; wait 1"));
  const double offset = table().contentOffset().y;
  EXPECT_GT(offset, -44);
  EXPECT_EQ(toolBarY(), pagerY() - bar - offset);
  table().setContentOffset(ui::Point(0, -44));
  EXPECT_EQ(toolBarY(), pagerY() + 44 - bar);

  // What the user reads: the place names at both ends, the header line.
  auto departure = cell<VTTransitStationCell>(1);
  ASSERT_TRUE(departure);
  EXPECT_EQ(departure->nameLabel()->text(), "丸の内の会社");
  auto arrival = cell<VTTransitStationCell>(19);
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->nameLabel()->text(), "新宿の店");
  EXPECT_EQ(fareShown(page(0)), "63,170");
  EXPECT_EQ(fareShown(page(1)), "560");

  // A tap on a station row opens its drawer; a tap on another closes it.
  cell<VTTransitStationCell>(3);
  ASSERT_TRUE(runScript(tapRow(3, 250) + "; wait 0.3"));
  auto tokyo = cell<VTTransitStationCell>(3);
  auto osaka = cell<VTTransitStationCell>(5);
  ASSERT_TRUE(tokyo && osaka);
  EXPECT_TRUE(tokyo->isFunctionViewOpened());
  ASSERT_TRUE(runScript(tapRow(5, 250) + "; wait 0.3"));
  EXPECT_FALSE(tokyo->isFunctionViewOpened());
  EXPECT_TRUE(osaka->isFunctionViewOpened());
  EXPECT_EQ(tokyo->infoView()->presentationFrame().x(), 0);

  // The charge button opens the sheet; the pick marks both lists by entry
  // and the row shows it.
  auto shinkansen = cell<VTTransitLineCell>(4);
  ASSERT_TRUE(shinkansen && shinkansen->chargeButton());
  EXPECT_EQ(shinkansen->chargeButton()->currentTitle(), "自由席  4,960 円");
  ASSERT_TRUE(runScript("tap \"自由席  4,960 円\"; wait 0.4"));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->titleLabel().text(), "料金表示の変更");
  ASSERT_TRUE(runScript("tap \"グリーン車\"; wait 0.4"));
  const base::Value& line = VTTrainDocManager::routeForResult(screen->result(), 0, 0)["lineList"]["line"][1];
  for (const char* list : {"chargeInfoList", "exceptChargeInfoList"}) {
    std::vector<std::string> marks;
    for (const auto& c : line[list]["chargeInfo"].items()) marks.push_back(VTRouteDocument::attrText(c, "default"));
    EXPECT_EQ(marks, (Styles{"false", "false", "true"})) << list;
  }
  EXPECT_EQ(cell<VTTransitLineCell>(4)->chargeButton()->currentTitle(), "グリーン車  10,680 円");

  // The green car's charge is in the route's totals.
  EXPECT_EQ(fareShown(page(0)), "68,890");

  // The IC-card display: every page redraws with IC fares.
  screen->fareIcButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  app->window()->layoutIfNeeded();
  EXPECT_EQ(fareShown(page(0)), "68,876");
  EXPECT_EQ(fareShown(page(1)), "550");
  EXPECT_EQ(cell<VTTransitStationCell>(1, 1)->fareLabel()->text(), "550");
  screen->fareIcButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(cell<VTTransitStationCell>(1, 1)->fareLabel()->text(), "560");

  // The notices row opens the notices in an alert.
  cell<ui::TableViewCell>(20);
  ASSERT_TRUE(runScript(tapRow(20, 160) + "; wait 0.3"));
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "この経路についてのお知らせ");
  EXPECT_EQ(alert->message(), "東海道新幹線に遅れがあります\n\n");
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.3"));
  EXPECT_EQ(ui::AlertView::topAlert(), nullptr);
}

TEST_F(RoutePageFlowTest, EngineRouteWithAShinkansenCharge) {
  // 東京 to 新大阪 by the engine: the Shinkansen leg offers its charges.
  searchRoutes("SF=20001&ST=20141&DT=20250602&TM=0900");
  ASSERT_FALSE(screen->routeViewControllers().empty());
  int row = -1;
  for (const char* style : {VTTransitLineCell::kStyleTravel, VTTransitLineCell::kStyleExp}) {
    if (row < 0) row = rowOf(style);
  }
  ASSERT_GE(row, 0) << "no charge row";
  auto line = cell<VTTransitLineCell>(row);
  ASSERT_TRUE(line && line->chargeButton());
  const std::string before = line->chargeButton()->currentTitle();
  EXPECT_NE(before, "料金");
  ASSERT_TRUE(runScript("tap \"" + before + "\"; wait 0.4"));
  VTActionSheet* s = sheet();
  ASSERT_NE(s, nullptr);
  ASSERT_GE(s->rowCount(), 2);
  const int other = s->selectIndex() == 0 ? 1 : 0;
  const std::string type(s->buttonTitleArray()[static_cast<std::size_t>(other)]["title"].string());
  ASSERT_TRUE(runScript("tap \"" + type + "\"; wait 0.4"));
  EXPECT_EQ(cell<VTTransitLineCell>(row)->chargeButton()->currentTitle().rfind(type + "  ", 0), 0u);
  EXPECT_EQ(page().cellStyles().front(), VTTransitRouteViewController::kStyleHeader);
  EXPECT_FALSE(fareShown(page()).empty());
}

// One route: the Shinkansen to 新大阪 with its charges, then a JAL flight
// from the airport there to 羽田空港; the totals as the engine writes them
// for the unreserved seat.
std::string chargedTrip() {
  base::Value legs = base::Value::array();
  base::Value shinkansen =
      fareLeg("1", "のぞみ37号", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"), "8910", "8910");
  shinkansen.set("railKindNote", T("新幹線"));
  for (const char* list : {"chargeInfoList", "exceptChargeInfoList"}) {
    shinkansen.set(list, chargeList({charge("自由席", "4960", true), charge("グリーン車", "10680", false)}));
  }
  legs.append(std::move(shinkansen));
  legs.append(fareLeg("2", "JAL123便", point("大阪空港", "20142", "12:45"), point("羽田空港", "20121", "13:55"), "22000",
                      "22000", "飛行機"));
  base::Value trip = route(std::move(legs), "35870", "1");
  trip.set("basicFare", T("30910"));
  trip.set("basicFareIc", T("30910"));
  trip.set("fareIc", T("35870"));
  trip.set("charge", T("4960"));
  trip.set("suggestInfo", suggest("main", 0));
  return base::json::write(document(base::Value::array({sectioned(std::move(trip))})));
}

TEST_F(RoutePageFlowTest, ChargePickAndTheLegsPagesAndNotices) {
  pin(gateway::Response::json(chargedTrip()));
  searchRoutes("SF=20001&ST=20121&DT=20250602&TM=0850");
  ASSERT_EQ(screen->routeViewControllers().size(), 1u);
  EXPECT_EQ(fareShown(page()), "35,870");

  // The green car on the Shinkansen: the header and the stored document
  // carry the new totals at once.
  ASSERT_TRUE(runScript("tap \"自由席  4,960 円\"; wait 0.4"));
  ASSERT_TRUE(runScript("tap \"グリーン車\"; wait 0.4"));
  EXPECT_EQ(fareShown(page()), "41,590");
  const base::Value& trip = VTTrainDocManager::routeForResult(screen->result(), 0, 0);
  EXPECT_EQ(VTRouteDocument::text(trip["charge"]), "10680");
  EXPECT_EQ(VTRouteDocument::text(trip["fareIc"]), "41590");

  // The flight's seat page: the airline's group, the codes and the hour alone.
  svc::URLOpener::sharedManager().clearOpenedURLs();
  auto flight = cell<VTTransitLineCell>(rowOf(VTTransitLineCell::kStyleAir));
  ASSERT_TRUE(flight && flight->reserveButton());
  flight->reserveButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_FALSE(svc::URLOpener::sharedManager().openedURLs().empty());
  EXPECT_EQ(svc::URLOpener::sharedManager().openedURLs().back(),
            std::string(build::kSeatReservationURL) + "?sy=3&sf=20142&st=20121&dt=20250602&tm=12&platform=ios");

  // Without the engine's train key the one-train timetable and the
  // previous/next search are refused with their notices.
  auto departure = cell<VTTransitStationCell>(rowOf(VTTransitStationCell::kStyleDeparture));
  ASSERT_TRUE(departure);
  ASSERT_TRUE(runScript(tapRow(rowOf(VTTransitStationCell::kStyleDeparture), 250) + "; wait 0.3"));
  departure->functionButton(VTTransitStationCell::kTimetableTag)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "注意");
  EXPECT_EQ(alert->message(), "このルートでは列車時刻表を利用することはできません");
  ASSERT_TRUE(runScript("tap \"OK\"; wait 0.3"));
  page().pushStationPrevNextKey("KEY", true);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "このルートでは前後検索を利用することはできません");
  ASSERT_TRUE(runScript("tap \"OK\"; wait 0.3"));
  EXPECT_EQ(screens().size(), 1u);
}

// A charge picked is part of the result kept for the next launch at once: a
// quit right after the pick keeps it, and the next launch shows it.
TEST_F(RoutePageFlowTest, APickedChargeIsKeptByAQuitRightAfterIt) {
  pin(gateway::Response::json(chargedTrip()));
  searchRoutes("SF=20001&ST=20121&DT=20250602&TM=0850");
  ASSERT_EQ(screen->routeViewControllers().size(), 1u);
  ASSERT_TRUE(runScript("tap \"自由席  4,960 円\"; wait 0.4"));
  ASSERT_TRUE(runScript("tap \"グリーン車\"; wait 0.4"));
  ASSERT_EQ(fareShown(page()), "41,590");
  app->applicationWillTerminate(ui::Application::shared());
  const base::Value last = base::archive::readFile(
      base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kLastResultFile));
  const base::Value& kept = VTTrainDocManager::routeForResult(VTTransitResultArchive(last).result(), 0, 0);
  EXPECT_EQ(VTRouteDocument::text(kept["charge"]), "10680");
  EXPECT_EQ(VTRouteDocument::text(kept["fareIc"]), "41590");

  launch();
  base::RunLoop::main().advance(1);
  VTTransitResultController* reopened = top();
  ASSERT_NE(reopened, nullptr);
  screen = reopened;
  EXPECT_EQ(fareShown(page()), "41,590");
}

// Three legs whose fare nodes carry no group ids of their own: 京浜東北線,
// then one train that runs on from 山手線 as 埼京線 (its two legs share the
// leg group id), whose fare the reply gives on the later leg.
std::string faresWithoutTheirOwnGroups() {
  base::Value legs = base::Value::array();
  legs.append(fareLeg("1", "JR京浜東北線", point("大宮", "20052", "08:30"), point("田端", "20023", "09:00"), "560", "550"));
  legs.append(fareLeg("2", "JR山手線", point("田端", "20023", "09:08"), point("池袋", "20019", "09:20"), "", ""));
  legs.append(fareLeg("2", "JR埼京線", point("池袋", "20019", "09:20"), point("新宿", "20015", "09:30"), "170", "168"));
  base::Value trip = route(std::move(legs), "730", "1");
  trip.set("basicFare", T("730"));
  trip.set("suggestInfo", suggest("main", 0));
  return base::json::write(document(base::Value::array({std::move(trip)})));
}

TEST_F(RoutePageFlowTest, FaresMoveWithinOneTrainByTheLegsGroupIds) {
  pin(gateway::Response::json(faresWithoutTheirOwnGroups()));
  searchRoutes("SF=20052&ST=20015&DT=20250602&TM=0830");
  ASSERT_EQ(screen->routeViewControllers().size(), 1u);
  ASSERT_EQ(page().cellStyles(),
            (Styles{"VTCellStyleHeader", "VTCellStyleStationDeparture", "VTCellStyleLine", "VTCellStyleStationTransfer",
                    "VTCellStyleLine", "VTCellStyleStationRiding", "VTCellStyleLine", "VTCellStyleStationArrival"}));
  // Each station row shows the fare of the leg it starts: the first leg
  // keeps its own, the train's fare stands where the train is boarded.
  const std::vector<std::pair<int, std::string>> expected = {{1, "560"}, {3, "170"}, {5, ""}};
  for (const auto& [row, fare] : expected) {
    auto station = cell<VTTransitStationCell>(row);
    ASSERT_TRUE(station) << row;
    EXPECT_EQ(station->fareLabel()->text(), fare) << "row " << row;
  }
}

// A leg whose platforms the reply names as empty texts, one whose platforms
// it names, and one without any: each empty name reads as no platform.
std::string platformsSomeEmpty() {
  const auto at = [](base::Value p, const std::string& platform, bool given = true) {
    if (given) p.set("platformName", T(platform));
    return p;
  };
  base::Value legs = base::Value::array();
  legs.append(fareLeg("1", "JR京浜東北線", at(point("大宮", "20052", "08:30"), ""), at(point("田端", "20023", "09:00"), ""),
                      "560", "550"));
  legs.append(fareLeg("2", "JR山手線", at(point("田端", "20023", "09:08"), "2"), at(point("池袋", "20019", "09:20"), "7"),
                      "", ""));
  legs.append(fareLeg("3", "JR埼京線", at(point("池袋", "20019", "09:25"), "", false),
                      at(point("新宿", "20015", "09:35"), "", false), "", ""));
  base::Value trip = route(std::move(legs), "560", "2");
  trip.set("suggestInfo", suggest("main", 0));
  return base::json::write(document(base::Value::array({sectioned(std::move(trip))})));
}

TEST_F(RoutePageFlowTest, AnEmptyPlatformNameShowsNoPlatformOnThePageNorInTheMail) {
  pin(gateway::Response::json(platformsSomeEmpty()));
  searchRoutes("SF=20052&ST=20015&DT=20250602&TM=0830");
  ASSERT_EQ(screen->routeViewControllers().size(), 1u);
  ASSERT_EQ(page().cellStyles(),
            (Styles{"VTCellStyleHeader", "VTCellStyleStationDeparture", "VTCellStyleLine", "VTCellStyleStationTransfer",
                    "VTCellStyleLine", "VTCellStyleStationTransfer", "VTCellStyleLine", "VTCellStyleStationArrival"}));
  const std::vector<std::pair<int, std::string>> departures = {{1, ""}, {3, "2番ホーム"}, {5, ""}};
  for (const auto& [row, platform] : departures) {
    auto station = cell<VTTransitStationCell>(row);
    ASSERT_TRUE(station) << row;
    EXPECT_EQ(station->depHomeLabel()->text(), platform) << "row " << row;
  }
  auto arrival = cell<VTTransitStationCell>(7);
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->arrHomeLabel()->text(), "");

  // The route's mail text names the platforms it has and no other.
  const std::string mail =
      VTMailToManager::makeMessageBody(VTTrainDocManager::routeForResult(screen->result(), 0, 0), std::nullopt);
  EXPECT_NE(mail.find("(09:08発 2番ホーム)"), std::string::npos) << mail;
  EXPECT_NE(mail.find("(09:20着 7番ホーム)"), std::string::npos) << mail;
  EXPECT_EQ(mail.find(" 番ホーム"), std::string::npos) << mail;
}

// One Shinkansen leg whose charge lists name one type twice and two charges
// with no type; the commuter-pass list holds them in another order.
std::string chargesOfOneTypeTwice() {
  base::Value legs = base::Value::array();
  base::Value shinkansen =
      fareLeg("1", "のぞみ37号", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"), "8910", "8910");
  shinkansen.set("railKindNote", T("新幹線"));
  shinkansen.set("chargeInfoList", chargeList({charge("指定席", "1000", true), charge("指定席", "1500", false),
                                               charge("", "300", false), charge("", "700", false)}));
  shinkansen.set("exceptChargeInfoList", chargeList({charge("", "300", false), charge("指定席", "1000", true),
                                                     charge("", "700", false), charge("指定席", "1500", false)}));
  legs.append(std::move(shinkansen));
  base::Value trip = route(std::move(legs), "9910", "0");
  trip.set("basicFare", T("8910"));
  trip.set("basicFareIc", T("8910"));
  trip.set("fareIc", T("9910"));
  trip.set("charge", T("1000"));
  trip.set("suggestInfo", suggest("main", 0));
  return base::json::write(document(base::Value::array({sectioned(std::move(trip))})));
}

TEST_F(RoutePageFlowTest, AChargePickMarksOneEntryInEachListAndCountsItOnce) {
  pin(gateway::Response::json(chargesOfOneTypeTwice()));
  searchRoutes("SF=20001&ST=20141&DT=20250602&TM=0850");
  ASSERT_EQ(screen->routeViewControllers().size(), 1u);
  const auto marks = [this](const char* list) {
    std::vector<std::string> out;
    const base::Value& line = VTTrainDocManager::routeForResult(screen->result(), 0, 0)["lineList"]["line"][0];
    for (const auto& c : line[list]["chargeInfo"].items()) out.push_back(VTRouteDocument::attrText(c, "default"));
    return out;
  };
  struct Pick {
    std::string button, row;  // the charge button's title, the sheet row's subtitle
    Styles shown, other;
    std::string fare;
  };
  const Pick picks[] = {
      // The second entry of a type named twice.
      {"指定席  1,000 円", "1,500円", {"false", "true", "false", "false"}, {"false", "false", "false", "true"}, "10,410"},
      // The second of two entries without a type.
      {"指定席  1,500 円", "700円", {"false", "false", "false", "true"}, {"false", "false", "true", "false"}, "9,610"},
      // The first entry again.
      {"  700 円", "1,000円", {"true", "false", "false", "false"}, {"false", "true", "false", "false"}, "9,910"},
  };
  for (const Pick& p : picks) {
    ASSERT_TRUE(runScript("tap \"" + p.button + "\"; wait 0.4")) << p.row;
    ASSERT_NE(sheet(), nullptr) << p.row;
    ASSERT_TRUE(runScript("tap \"" + p.row + "\"; wait 0.4")) << p.row;
    EXPECT_EQ(marks("chargeInfoList"), p.shown) << p.row;
    EXPECT_EQ(marks("exceptChargeInfoList"), p.other) << p.row;
    // One charge counts in the route's total.
    EXPECT_EQ(fareShown(page()), p.fare) << p.row;
  }
}

TEST_F(RoutePageFlowTest, ReturnTripPushesOneScreenThatThenSearchesInPlace) {
  pin(gateway::Response::json(chargedTrip()));
  searchRoutes("SF=20001&ST=20121&DT=20250602&TM=0850");
  ASSERT_EQ(screens().size(), 1u);

  // "復路" from the arrival row names the searched ends the other way round.
  const int arrivalRow = rowOf(VTTransitStationCell::kStyleArrival);
  auto arrival = cell<VTTransitStationCell>(arrivalRow);
  ASSERT_TRUE(arrival);
  ASSERT_TRUE(runScript(tapRow(arrivalRow, 250) + "; wait 0.3"));
  const std::size_t requests = sentCount() + 1;
  arrival->functionButton(VTTransitStationCell::kSearchAgainTag)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "復路");
  EXPECT_EQ(alert->message(), "出発「羽田空港第1・第2ターミナル」、到着「東京」で");
  ASSERT_TRUE(runScript("tap \"現在時刻で再検索\"; wait 0.3"));
  VTTransitResultController* second = waitForReply(requests);
  ASSERT_EQ(screens().size(), 2u);
  ASSERT_NE(second, screen);
  EXPECT_TRUE(second->isReload());
  base::Value sent = lastSent();
  EXPECT_EQ(sent["SF"].text(), "20121");
  EXPECT_EQ(sent["ST"].text(), "20001");
  EXPECT_EQ(sent["SR"].text(), "0");
  EXPECT_EQ(sent["FC"].text(), "100");
  EXPECT_EQ(sent["DT"].text(), AddFormatter::stringWithFormat(base::clock().now(), "yyyyMMdd"));
  EXPECT_EQ(sent["TM"].text().size(), 4u);
  EXPECT_FALSE(sent.has("FT"));

  // "リルート" from the second screen's departure row searches again there.
  screen = second;
  const int departureRow = rowOf(VTTransitStationCell::kStyleDeparture);
  auto departure = cell<VTTransitStationCell>(departureRow);
  ASSERT_TRUE(departure);
  ASSERT_TRUE(runScript(tapRow(departureRow, 250) + "; wait 0.3"));
  departure->functionButton(VTTransitStationCell::kSearchAgainTag)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "リルート");
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "出発「羽田空港第1・第2ターミナル」、到着「東京」で");
  ASSERT_TRUE(runScript("tap \"現在時刻で再検索\"; wait 0.3"));
  waitForReply(requests + 1);
  EXPECT_EQ(sentCount(), requests + 1);
  EXPECT_EQ(screens().size(), 2u);
  EXPECT_EQ(top(), second);
  EXPECT_EQ(lastSent()["SF"].text(), "20121");

  // The avoid-lines search from there appends to BL; a malformed text sends nothing.
  page().requestBlockLineCode("00G1");
  page().requestBlockLineCode("00A1");
  waitForReply(requests + 2);
  EXPECT_EQ(sentCount(), requests + 2);
  EXPECT_EQ(lastSent()["BL"].text(), "0000000000A1");
  EXPECT_EQ(screens().size(), 2u);
}

TEST_F(RoutePageFlowTest, DraggingTheResultDownAndUpSearchesThePreviousAndNextTrain) {
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  const std::string key =
      VTRouteDocument::text(VTTrainDocManager::routeForResult(screen->result(), 0, 0)["previousnextTrainKey"]);
  ASSERT_FALSE(key.empty());

  // A tap on the middle picture closes the overlay without a search.
  VTMovePrevNextView* overlay = openPrevNext(VTTransitStationCell::kStyleDeparture);
  ASSERT_NE(overlay, nullptr);
  std::size_t requests = sentCount();
  ASSERT_TRUE(runScript("tap 160 284; wait 1.2"));
  EXPECT_EQ(sentCount(), requests);
  EXPECT_EQ(openPrevNext(VTTransitStationCell::kStyleDeparture) != nullptr, true);

  // Pulled down from the departure side: the previous train, on one new result screen.
  ASSERT_TRUE(runScript("drag 160 200 160 420 0.3; wait 2"));
  VTTransitResultController* second = waitForReply(requests + 1);
  ASSERT_EQ(screens().size(), 2u);
  EXPECT_EQ(lastSent()["FM"].text(), "2");
  EXPECT_EQ(lastSent()["FT"].text(), key);
  for (const auto& v : app->window()->subviews()) EXPECT_EQ(dynamic_cast<VTMovePrevNextView*>(v.get()), nullptr);

  // Pushed up from the arrival side of that screen: the next train by arrival, in place.
  screen = second;
  ASSERT_NE(openPrevNext(VTTransitStationCell::kStyleArrival), nullptr);
  ASSERT_TRUE(runScript("drag 160 420 160 200 0.3; wait 2"));
  waitForReply(requests + 2);
  EXPECT_EQ(sentCount(), requests + 2);
  EXPECT_EQ(lastSent()["FM"].text(), "3");
  EXPECT_EQ(screens().size(), 2u);

  // A short drag that stops less than half way returns to the middle and asks nothing.
  ASSERT_NE(openPrevNext(VTTransitStationCell::kStyleDeparture), nullptr);
  ui::EventDriver finger;
  finger.touchDown(ui::Point(160, 300));
  for (int y = 300; y <= 400; y += 10) {
    finger.touchMove(ui::Point(160, y));
    base::RunLoop::main().advance(0.05);
  }
  base::RunLoop::main().advance(0.3);
  finger.touchUp(ui::Point(160, 400));
  ASSERT_TRUE(runScript("wait 2"));
  EXPECT_EQ(sentCount(), requests + 2);
}

// One main route with two alternatives: a faster one with its advice, and
// one without (the plain route).
std::string adviceGroup() {
  base::Value routes = base::Value::array();
  const char* names[] = {"JR中央線快速", "JR山手線", "東京メトロ丸ノ内線"};
  for (int i = 0; i < 3; ++i) {
    base::Value legs = base::Value::array();
    legs.append(leg(std::to_string(i + 1), names[i], point("東京", "20001", "09:0" + std::to_string(i)),
                    point("新宿", "20015", "09:3" + std::to_string(i))));
    base::Value r = route(std::move(legs), std::to_string(200 + 10 * i));
    base::Value info = suggest(i == 0 ? "main" : "sub", 0);
    if (i == 0) info.set("guide", base::Value::dictionary({{"commentLong", T("いつものルートです")}}));
    if (i == 1) info.set("guide", base::Value::dictionary({{"commentLong", T("座って行けるルートです")}}));
    r.set("suggestInfo", std::move(info));
    routes.append(std::move(r));
  }
  return base::json::write(document(std::move(routes)));
}

TEST_F(RoutePageFlowTest, TheAdviceOverlaySwitchesTheRouteOfThePage) {
  pin(gateway::Response::json(adviceGroup()));
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  ASSERT_EQ(page().subRouteCount(), 3);
  const int row = rowOf(VTTransitRouteViewController::kStyleAdvice);
  ASSERT_GE(row, 0);
  cell<ui::TableViewCell>(row);
  ASSERT_TRUE(runScript(tapRow(row, 160) + "; wait 1"));
  // Held, so that it can be asked once it has left the window.
  std::shared_ptr<VTSuggestSelectView> overlay;
  for (const auto& v : app->window()->subviews()) {
    if (auto o = std::dynamic_pointer_cast<VTSuggestSelectView>(v)) overlay = o;
  }
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->titleLabel()->text(), "おまかせアドバイス");
  EXPECT_EQ(overlay->titleLabel()->frame().y(), 40);
  EXPECT_EQ(overlay->commentLabel()->text(), "いつものルートです");
  EXPECT_EQ(overlay->pageControl()->numberOfPages(), 3);
  EXPECT_EQ(overlay->pageControl()->currentPage(), 0);
  ASSERT_EQ(overlay->selectViews().size(), 3u);
  std::vector<double> dimming;
  for (const auto& v : overlay->selectViews()) dimming.push_back(v->filterAlpha());
  EXPECT_EQ(dimming, (std::vector<double>{0, 0.3, 0.3}));
  // Under the overlay the page shows the last route pictured.
  EXPECT_EQ(page().subRouteId(), 2);
  // Every picture sits in its page of the pager, half size.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(overlay->selectViews()[i]->superview(), overlay->mainScrollView()) << i;
    EXPECT_EQ(overlay->selectViews()[i]->frame().x(), 220.0 * static_cast<double>(i) + 30) << i;
  }

  // A swipe on the title moves the pager: the next route's comment, mark and light.
  ASSERT_TRUE(runScript("drag 260 50 60 50 0.3; wait 1"));
  EXPECT_EQ(overlay->pageControl()->currentPage(), 1);
  EXPECT_EQ(overlay->commentLabel()->text(), "座って行けるルートです");
  EXPECT_EQ(overlay->selectViews()[1]->filterAlpha(), 0);
  EXPECT_EQ(overlay->selectViews()[0]->filterAlpha(), 0.3);
  ASSERT_TRUE(runScript("drag 260 300 60 300 0.3; wait 1"));
  EXPECT_EQ(overlay->commentLabel()->text(), "通常のルート");

  // A tap on the picture in view: the page shows that route and the overlay goes.
  ASSERT_TRUE(runScript("tap 160 250; wait 1"));
  EXPECT_EQ(page().subRouteId(), 2);
  EXPECT_EQ(overlay->superview(), nullptr);
  EXPECT_EQ(VTRouteDocument::text(VTTrainDocManager::routeForResult(screen->result(), 0, page().subRouteId())["lineList"]["line"][0]["lineName"]),
            "東京メトロ丸ノ内線");
}

// The one-train timetable of a leg, answered by the engine unless a test
// pins the reply; the requests it was sent.
class TrainTableFlowTest : public RoutePageFlowTest {
 protected:
  void SetUp() override {
    RoutePageFlowTest::SetUp();
    gateway.onFunction("101", [this](const gateway::Request& request, gateway::LocalGateway&) {
      std::lock_guard<std::mutex> lock(mutex_);
      base::Value params = base::Value::dictionary();
      for (const auto& [k, v] : request.params) params.set(k, v);
      tableRequests_.push_back(std::move(params));
      if (pinnedTable_) return *pinnedTable_;
      gateway::engine::Params p;
      for (const auto& [k, v] : request.params) p.emplace(k, v);
      auto body = gateway::engine::Engine::shared(gateway::defaultTimetablePath())->answer("101", p);
      return gateway::Response::json(body.value_or(""));
    });
  }
  void pinTable(gateway::Response reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    pinnedTable_ = std::move(reply);
  }
  void unpinTable() {
    std::lock_guard<std::mutex> lock(mutex_);
    pinnedTable_.reset();
  }
  base::Value lastTableRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tableRequests_.empty() ? base::Value() : tableRequests_.back().clone();
  }
  // Opens the departure row's drawer and taps its one-train timetable.
  VTTransitTrainTableViewController* openTrainTable(bool waitForReply = true) {
    const int row = rowOf(VTTransitStationCell::kStyleDeparture);
    auto departure = cell<VTTransitStationCell>(row);
    EXPECT_TRUE(departure);
    if (!departure) return nullptr;
    EXPECT_TRUE(runScript(tapRow(row, 250) + "; wait 0.3"));
    departure->functionButton(VTTransitStationCell::kTimetableTag)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto* table = dynamic_cast<VTTransitTrainTableViewController*>(presented());
    EXPECT_NE(table, nullptr);
    if (table && waitForReply) {
      runUntil([&] { return lastTableRequest().isPresent() && !VTNetworkManager::sharedManager().isConnection(); });
      base::RunLoop::main().advance(0.6);
    }
    return table;
  }
  // "tap X Y" in the middle of a view.
  static std::string tapOn(const ui::View& v) {
    const ui::Point p = v.convertPoint(v.bounds().center(), nullptr);
    return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }

  std::vector<base::Value> tableRequests_;
  std::optional<gateway::Response> pinnedTable_;
};

TEST_F(TrainTableFlowTest, ALegsTimetableChoosesATrainAndTheResultSearchesWithIt) {
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  const base::Value& route = VTTrainDocManager::routeForResult(screen->result(), 0, 0);
  const std::string prevNextKey = VTRouteDocument::text(route["previousnextTrainKey"]);
  const base::Value& firstLeg = route["lineList"]["line"][0];
  const std::string link = VTRouteDocument::attrText(firstLeg["extTimetableLink"], "key");
  ASSERT_FALSE(prevNextKey.empty());
  ASSERT_FALSE(link.empty());

  VTTransitTrainTableViewController* table = openTrainTable();
  ASSERT_NE(table, nullptr);
  // The request: the result screen's search with the route's key and the leg's link.
  const base::Value sent = lastTableRequest();
  EXPECT_EQ(sent["FC"].text(), "101");
  EXPECT_EQ(sent["FT"].text(), prevNextKey);
  EXPECT_EQ(sent["TX"].text(), "00000000" + link + "0000000F000F");
  EXPECT_EQ(sent["SF"].text(), "20001");
  EXPECT_EQ(sent["DT"].text(), "20250602");
  EXPECT_EQ(sent["TM"].text(), "0900");

  // The leg from its first station to its last, the route's train lit and at the left edge.
  const std::string leg = VTRouteDocument::text(firstLeg["stationFrom"]["stationName"]) + " " +
                          VTRouteDocument::text(firstLeg["stationTo"]["stationName"]);
  EXPECT_EQ(table->depLabel()->text() + " " + table->arrLabel()->text(), leg);
  const auto rows = table->stationView()->stationList().size();
  ASSERT_GE(rows, 2u);
  EXPECT_EQ(table->stationView()->frame().height(), VTTrainTimeTableData::stationColumnHeight(rows));
  VTTrainTimeTableTimeView* own = table->timeViewWithTag(static_cast<int>(table->selectedIndex()) + 1);
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isSelected());
  char departs[8];
  std::snprintf(departs, sizeof departs, "%02d:%02d",
                static_cast<int>(VTRouteDocument::integer(firstLeg["stationFrom"]["time"]["hour"])),
                static_cast<int>(VTRouteDocument::integer(firstLeg["stationFrom"]["time"]["min"])));
  EXPECT_EQ(own->stringForDipartureTime(), departs);
  const double x = table->headerScrollView()->contentOffset().x;
  EXPECT_EQ(table->timeScrollView()->contentOffset().x, x);
  EXPECT_EQ(table->footerScrollView()->contentOffset().x, x);
  EXPECT_EQ(table->contentView()->frame().height(),
            VTTransitTrainTableViewController::cardHeight(table->view()->bounds().height(), true,
                                                          table->stationView()->frame().height(), 65, 34));

  // The station column moves the grid up and down only; a strip moves the
  // grid and the other strip sideways, never the station column.
  table->scrollViewWillBeginDragging(*table->stationScrollView());
  table->stationScrollView()->setContentOffset(ui::Point(0, 10));
  EXPECT_EQ(table->timeScrollView()->contentOffset(), ui::Point(x, 10));
  EXPECT_EQ(table->headerScrollView()->contentOffset(), ui::Point(x, 0));
  table->scrollViewWillBeginDragging(*table->headerScrollView());
  table->headerScrollView()->setContentOffset(ui::Point(x + 5, 0));
  EXPECT_EQ(table->timeScrollView()->contentOffset(), ui::Point(x + 5, 10));
  EXPECT_EQ(table->footerScrollView()->contentOffset(), ui::Point(x + 5, 0));
  EXPECT_EQ(table->stationScrollView()->contentOffset(), ui::Point(0, 10));
  table->scrollViewWillBeginDragging(*table->timeScrollView());
  table->timeScrollView()->setContentOffset(ui::Point(x, 0));
  EXPECT_EQ(table->headerScrollView()->contentOffset(), ui::Point(x, 0));
  EXPECT_EQ(table->stationScrollView()->contentOffset(), ui::Point(0, 0));

  // The route's own train only tells about itself.
  ASSERT_TRUE(runScript(tapOn(*own) + "; wait 0.3"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->title(), "列車情報");
  EXPECT_EQ(ui::AlertView::topAlert()->message().rfind(table->depLabel()->text() + "発 " + departs, 0), 0u);
  ASSERT_TRUE(runScript("tap \"閉じる\"; wait 0.3"));

  // The next train: its header cell tapped, then "検索する".
  VTTrainTimeTableTimeView* next = table->timeViewWithTag(static_cast<int>(table->selectedIndex()) + 2);
  ASSERT_NE(next, nullptr);
  const std::string trainKey = VTTrainTimeTableData::timetableKey(*next->timetableTrainData());
  const std::string nextDeparts = next->stringForDipartureTime();
  ASSERT_FALSE(trainKey.empty());
  ui::View* header = table->headerScrollView()->viewWithTag(next->tag());
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(runScript(tapOn(*header) + "; wait 0.3"));
  ui::AlertView* alert = ui::AlertView::topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "列車指定");
  EXPECT_EQ(alert->message().rfind(table->depLabel()->text() + "発 " + nextDeparts, 0), 0u);
  EXPECT_NE(alert->message().find("\n\nこの列車を使用したルートを検索しますか？"), std::string::npos);
  const std::size_t requests = sentCount() + 1;
  ASSERT_TRUE(runScript("tap \"検索する\"; wait 0.6"));
  VTTransitResultController* second = waitForReply(requests);
  EXPECT_EQ(presented(), nullptr);
  ASSERT_EQ(screens().size(), 2u);
  EXPECT_TRUE(second->isReload());
  EXPECT_EQ(lastSent()["SI"].text(), trainKey);
  EXPECT_EQ(lastSent()["FT"].text(), prevNextKey);
  EXPECT_FALSE(lastSent().has("FM"));
  const base::Value& chosen = VTTrainDocManager::routeForResult(second->result(), 0, 0);
  const base::Value& from = chosen["lineList"]["line"][0]["stationFrom"];
  char chosenDeparts[8];
  std::snprintf(chosenDeparts, sizeof chosenDeparts, "%02d:%02d",
                static_cast<int>(VTRouteDocument::integer(from["time"]["hour"])),
                static_cast<int>(VTRouteDocument::integer(from["time"]["min"])));
  EXPECT_EQ(chosenDeparts, nextDeparts);
}

TEST_F(TrainTableFlowTest, EachFailureShowsItsToastAndClosesTheTimetable) {
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  const std::string oneRow = R"({"trainDoc":{"~A":{"status":"0"},"lineTimetable":{"timetableLineInfoList":{"timetableLineInfo":[
      {"timetableStationInfoList":{"timetableStationInfo":[{"~A":{"groupId":"0"},"station":{"stationName":{"~T":"東京"}}}]}}]}}}})";
  struct Case {
    gateway::Response reply;
    const char* toast;
    double seconds;
  } cases[] = {
      {gateway::Response::json(""), "結果が取得できませんでした", 1},
      {gateway::Response::ng(), "検索できませんでした。端末の日付が正しく設定されているかを確認してください。", 4},
      {gateway::Response::json(R"({"status":"NG","trainDoc":{"~A":{"status":"0"}}})"),
       "検索できませんでした。端末の日付が正しく設定されているかを確認してください。", 4},
      {gateway::Response::json(R"({"trainDoc":{"~A":{"status":"3"}}})"), "指定された時刻表が見つかりませんでした。", 1},
      {gateway::Response::json(R"({"trainDoc":{"~A":{"status":"200"}}})"),
       "システムが混雑しています。しばらくしてもう一度お試しください。", 1},
      {gateway::Response::json(R"({"trainDoc":{"~A":{"status":"9"}}})"), "結果が取得できませんでした。", 1},
      // Not a reply of the gateway, one without its status, one without a last station.
      {gateway::Response::json("<html>busy</html>"), "結果が取得できませんでした。", 1},
      {gateway::Response::json(R"({"trainDoc":{}})"), "結果が取得できませんでした。", 1},
      {gateway::Response::json(oneRow), "結果が取得できませんでした。", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body);
    pinTable(c.reply);
    VTToast::sharedManager().showToast("", 0);
    ASSERT_NE(openTrainTable(), nullptr);
    EXPECT_EQ(toast(), c.toast);
    EXPECT_EQ(VTToast::sharedManager().duration(), c.seconds);
    base::RunLoop::main().advance(0.6);
    EXPECT_EQ(presented(), nullptr);
  }

  // The gateway out of reach: the toast, and the screen closes half a second later.
  gateway.stop();
  VTTransitTrainTableViewController* table = openTrainTable(false);
  ASSERT_NE(table, nullptr);
  runUntil([&] { return toast() == VTTransitTrainTableViewController::kConnectionMessage; });
  EXPECT_EQ(VTToast::sharedManager().duration(), 2);
  EXPECT_EQ(presented(), table);
  base::RunLoop::main().advance(1.0);
  EXPECT_EQ(presented(), nullptr);
}

TEST_F(TrainTableFlowTest, AReplyAfterTheTimetableWasClosedStillShowsItsToast) {
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  pinTable(gateway::Response::json(R"({"trainDoc":{"~A":{"status":"3"}}})"));
  VTToast::sharedManager().showToast("", 0);
  VTTransitTrainTableViewController* table = openTrainTable(false);
  ASSERT_NE(table, nullptr);
  table->pushCloseButton();
  base::RunLoop::main().advance(0.6);
  EXPECT_EQ(presented(), nullptr);
  runUntil([&] { return toast() == "指定された時刻表が見つかりませんでした。"; });
  EXPECT_EQ(toast(), "指定された時刻表が見つかりませんでした。");

  // A good reply to a closed screen builds columns nobody sees, and nothing breaks.
  unpinTable();
  table = openTrainTable(false);
  ASSERT_NE(table, nullptr);
  table->pushCloseButton();
  runUntil([&] { return lastTableRequest().isPresent() && !VTNetworkManager::sharedManager().isConnection(); });
  base::RunLoop::main().advance(1.0);
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(screens().size(), 1u);
}

// Pictures of the pages as the result screen shows them, drawn with the
// real fonts and images: the top of the page of every kind of row, further
// down with the flights, and an open drawer. They go to $VT_SCREENSHOT_DIR
// when set, else a temporary folder.
class RoutePageInResultScreenshots : public TrainTableFlowTest {
 protected:
  void SetUp() override {
    TrainTableFlowTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    base::files::createDirectories(folder);
  }
  void shoot(const std::string& name) {
    EXPECT_TRUE(runScript("wait 1; screenshot " + base::Paths::join(folder, name)));
  }
  std::string folder;
};

TEST_F(RoutePageInResultScreenshots, EveryKindOfRowInTheResultScreen) {
  pin(gateway::Response::json(everyKindOfRow()));
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0850");
  ASSERT_EQ(screen->routeViewControllers().size(), 2u);
  shoot("route-page-in-result.png");
  ASSERT_TRUE(runScript(tapRow(3, 250)));
  shoot("route-page-in-result-drawer.png");
  table().setContentOffset(ui::Point(0, 700));
  shoot("route-page-in-result-flights.png");
}

TEST_F(RoutePageInResultScreenshots, OneTrainTimetableOfALeg) {
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  VTTransitTrainTableViewController* table = openTrainTable();
  ASSERT_NE(table, nullptr);
  shoot("one-train-timetable.png");
  // A finger on the next train lights its three pieces together.
  auto* next = table->timeViewWithTag(static_cast<int>(table->selectedIndex()) + 2);
  ASSERT_NE(next, nullptr);
  const ui::Point p = next->convertPoint(next->bounds().center(), nullptr);
  ui::EventDriver driver;
  driver.touchDown(p);
  EXPECT_TRUE(next->isHighlighted());
  EXPECT_TRUE(static_cast<ui::Control*>(table->headerScrollView()->viewWithTag(next->tag()))->isHighlighted());
  shoot("one-train-timetable-touched.png");
  driver.touchUp(p);
  EXPECT_FALSE(next->isHighlighted());
  EXPECT_FALSE(static_cast<ui::Control*>(table->footerScrollView()->viewWithTag(next->tag()))->isHighlighted());
}

TEST_F(RoutePageInResultScreenshots, PreviousAndNextTrainOverlay) {
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  ASSERT_NE(openPrevNext(VTTransitStationCell::kStyleDeparture), nullptr);
  shoot("prev-next-overlay.png");
  ui::EventDriver finger;
  finger.touchDown(ui::Point(160, 250));
  for (int y = 250; y <= 400; y += 10) {
    finger.touchMove(ui::Point(160, y));
    base::RunLoop::main().advance(0.02);
  }
  shoot("prev-next-overlay-drag.png");
  finger.touchUp(ui::Point(160, 400));
}

TEST_F(RoutePageInResultScreenshots, AdviceOverlay) {
  pin(gateway::Response::json(adviceGroup()));
  searchRoutes("SF=20001&ST=20015&DT=20250602&TM=0900");
  const int row = rowOf(VTTransitRouteViewController::kStyleAdvice);
  ASSERT_GE(row, 0);
  cell<ui::TableViewCell>(row);
  ASSERT_TRUE(runScript(tapRow(row, 160)));
  shoot("advice-overlay.png");
  ASSERT_TRUE(runScript("drag 260 300 60 300 0.3"));
  shoot("advice-overlay-next.png");
}

}  // namespace
