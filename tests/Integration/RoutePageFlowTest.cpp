// Route pages in the running application: a route search sent through the
// app's gateway client to the local gateway, its reply drawn as one page per
// main route the way the result screen makes and holds them, over the
// route-search tab; then driven as a finger would through the simulator's
// script commands.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Json.h"
#include "Classes/RouteDetail/RouteDetailTestSupport.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTRouteDocument.h"
#include "Model/VTTrainDocManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "RouteDetail/VTTransitHeaderView.h"
#include "RouteDetail/VTTransitRouteViewController.h"
#include "ShellSupport.h"
#include "UI/AlertView.h"
#include "View/VTActionSheet.h"

namespace {

using namespace rd;
using Styles = std::vector<std::string>;

// The reply of one request.
class Reply : public VTNetworkManagerDelegate {
 public:
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>&) override { this->body = body; }
  void httpResponseError(const base::http::Error&, const std::shared_ptr<VTNetworkRequestQueue>&) override {
    body = "";
  }
  std::optional<std::string> body;
};

// What the result screen does with the pages: it owns the document and the
// best values, makes one page per main route side by side in its pager under
// its toolbar, and reloads every page when the IC-card display changes.
class ResultPages : public ui::ViewController, public VTTransitRouteToolBarHost {
 public:
  static constexpr double kWidth = 320;
  static constexpr double kPagerY = 64;

  void loadView() override {
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, kWidth, 568)));
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    pager = std::make_shared<ui::View>(ui::Rect(0, kPagerY, kWidth, 568 - kPagerY));
    pager->setClipsToBounds(true);
    view()->addSubview(pager);
    toolBar = std::make_shared<ui::View>(ui::Rect(0, kPagerY, kWidth, 44));
    toolBar->setBackgroundColor(ui::Color::fromRGB255(251, 251, 251));
    view()->addSubview(toolBar);
  }
  ui::View* toolBarView() const override { return toolBar.get(); }
  void show(base::Value reply, const base::Value& params) {
    result = VTTrainDocManager::correctsFarePosition(std::move(reply));
    effective = VTTrainDocManager::checkEffective(result, VTMyDataManager::sharedManager().isCommuterSetting());
    const int count = VTTrainDocManager::countOfMainRoute(result);
    for (int i = 0; i < count; ++i) {
      auto page = std::make_shared<VTTransitRouteViewController>(
          ui::Rect(i * kWidth, 0, kWidth, pager->frame().height()), i, &result);
      page->setEngineParams(params.clone());
      page->setEffective(&effective);
      addChildViewController(page);
      pager->addSubview(page->sharedView());
      page->beginAppearanceTransition(true, false);
      page->endAppearanceTransition();
      pages.push_back(page);
    }
  }
  void setIsFareIc(bool on) {
    VTMyDataManager::sharedManager().setIsShowFareIc(on);
    for (const auto& page : pages) page->tableView()->reloadData();
  }

  base::Value result;
  base::Value effective;
  std::shared_ptr<ui::View> pager;
  std::shared_ptr<ui::View> toolBar;
  std::vector<std::shared_ptr<VTTransitRouteViewController>> pages;
};

class RoutePageFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    VTMyDataManager& data = VTMyDataManager::sharedManager();
    data.setIsShowFareIc(false);
    data.setCommuterSetting(false);
    data.setShowChangeAndSectionTime(true);
    launch();
  }
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    VTMyDataManager::sharedManager().setIsShowFareIc(false);
    ShellTest::TearDown();
  }

  // A route search through the app's client; the reply's pages over the
  // route-search tab.
  ResultPages& search(const std::string& from, const std::string& to, const std::string& time) {
    const base::Value params = base::Value::dictionary(
        {{"FC", "100"}, {"SF", from}, {"ST", to}, {"DT", "20250602"}, {"TM", time}, {"SR", "0"}});
    auto reply = std::make_shared<Reply>();
    VTNetworkManager::sharedManager()
        .setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, reply, "route"))
        .requestStart();
    EXPECT_TRUE(runUntil([&] { return reply->body.has_value(); }));
    pages = std::make_shared<ResultPages>();
    app->transitViewController()->presentViewController(pages, false);
    pages->show(base::json::parse(reply->body.value_or("")), params);
    EXPECT_TRUE(runScript("wait 0.5"));
    return *pages;
  }

  ui::TableView& table(std::size_t page = 0) { return *pages->pages.at(page)->tableView(); }
  // Scrolls the row to the middle of the page and answers its cell.
  template <typename Cell>
  std::shared_ptr<Cell> cell(int row, std::size_t page = 0) {
    table(page).scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table(page).cellForRowAtIndexPath(ui::IndexPath(0, row)));
  }
  // "tap X Y" at a point of a row, `x` points in from its left edge.
  std::string tapRow(int row, double x, std::size_t page = 0) {
    app->window()->layoutIfNeeded();
    const ui::Rect r = table(page).rectForRowAtIndexPath(ui::IndexPath(0, row));
    const ui::Point p = table(page).convertPoint(ui::Point(r.origin.x + x, r.midY()), nullptr);
    return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }
  int rowOf(const std::string& style, std::size_t page = 0, int from = 0) {
    const auto& styles = pages->pages.at(page)->cellStyles();
    for (int i = from; i < static_cast<int>(styles.size()); ++i) {
      if (styles[static_cast<std::size_t>(i)] == style) return i;
    }
    return -1;
  }
  VTTransitHeaderView& header(std::size_t page) {
    auto row = cell<ui::TableViewCell>(rowOf(VTTransitRouteViewController::kStyleHeader, page), page);
    return base::downcast<VTTransitHeaderView>(*row->viewWithTag(1));
  }
  static VTActionSheet* sheet() {
    VTActionSheet* found = nullptr;
    for (const auto& v : ui::Application::shared().keyWindow()->subviews()) {
      if (auto* s = dynamic_cast<VTActionSheet*>(v.get())) found = s;
    }
    return found;
  }

  std::shared_ptr<ResultPages> pages;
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
  const std::string doc = everyKindOfRow();
  gateway.onFunction("100", [doc](const gateway::Request&, gateway::LocalGateway&) { return gateway::Response::json(doc); });
  ResultPages& result = search("20001", "20015", "0850");
  ASSERT_EQ(result.pages.size(), 2u);
  VTTransitRouteViewController& page = *result.pages[0];
  EXPECT_EQ(page.cellStyles(),
            (Styles{"VTCellStyleHeader", "VTCellStyleStationDeparture", "VTCellStyleLine", "VTCellStyleStationTransfer",
                    "VTCellStyleLineTravel", "VTCellStyleStationTransfer", "VTCellStyleLine", "VTCellStyleStationRiding",
                    "VTCellStyleLine", "VTCellStyleStationTransfer", "VTCellStyleLineKeisei",
                    "VTCellStyleStationTransfer", "VTCellStyleLineExp", "VTCellStyleStationTransfer",
                    "VTCellStyleLineAir", "VTCellStyleStationTransfer", "VTCellStyleLine",
                    "VTCellStyleStationTransfer", "VTCellStyleLine", "VTCellStyleStationArrival",
                    "VTCellStyleInformation"}));
  EXPECT_EQ(page.titleDictionary()["title1"].string(), "ルート 1");
  EXPECT_EQ(result.pages[1]->titleDictionary()["title1"].string(), "ルート 2");
  EXPECT_EQ(page.titleDictionary()["title2"].string(), "2025年6月2日");

  // The toolbar rests in the page's top inset and goes up with the rows.
  EXPECT_EQ(result.toolBar->frame().y(), ResultPages::kPagerY);
  ASSERT_TRUE(runScript("drag 160 400 160 300 0.5; wait 1"));
  const double offset = table().contentOffset().y;
  EXPECT_GT(offset, -44);
  EXPECT_EQ(result.toolBar->frame().y(), ResultPages::kPagerY - 44 - offset);
  table().setContentOffset(ui::Point(0, -44));
  EXPECT_EQ(result.toolBar->frame().y(), ResultPages::kPagerY);

  // What the user reads: the place names at both ends, the header line.
  auto departure = cell<VTTransitStationCell>(1);
  ASSERT_TRUE(departure);
  EXPECT_EQ(departure->nameLabel()->text(), "丸の内の会社");
  auto arrival = cell<VTTransitStationCell>(19);
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->nameLabel()->text(), "新宿の店");
  EXPECT_EQ(header(0).fare(), "63,170");
  EXPECT_EQ(header(1).fare(), "560");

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
  const base::Value& line = VTTrainDocManager::routeForResult(result.result, 0, 0)["lineList"]["line"][1];
  for (const char* list : {"chargeInfoList", "exceptChargeInfoList"}) {
    std::vector<std::string> marks;
    for (const auto& c : line[list]["chargeInfo"].items()) marks.push_back(VTRouteDocument::attrText(c, "default"));
    EXPECT_EQ(marks, (Styles{"false", "false", "true"})) << list;
  }
  EXPECT_EQ(cell<VTTransitLineCell>(4)->chargeButton()->currentTitle(), "グリーン車  10,680 円");

  // The IC-card display: every page redraws with IC fares.
  result.setIsFareIc(true);
  app->window()->layoutIfNeeded();
  EXPECT_EQ(header(0).fare(), "63,156");
  EXPECT_EQ(header(1).fare(), "550");
  EXPECT_EQ(cell<VTTransitStationCell>(1, 1)->fareLabel()->text(), "550");
  result.setIsFareIc(false);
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
  ResultPages& result = search("20001", "20141", "0900");
  ASSERT_FALSE(result.pages.empty());
  VTTransitRouteViewController& page = *result.pages[0];
  int row = -1;
  for (const char* style : {VTTransitLineCell::kStyleTravel, VTTransitLineCell::kStyleExp}) {
    if (row < 0) row = rowOf(style);
  }
  ASSERT_GE(row, 0) << "no charge row";
  auto line = cell<VTTransitLineCell>(row);
  ASSERT_TRUE(line && line->chargeButton());
  const std::string before = line->chargeButton()->currentTitle();
  EXPECT_NE(before, "料金");
  line->chargeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(runScript("wait 0.4"));
  VTActionSheet* s = sheet();
  ASSERT_NE(s, nullptr);
  ASSERT_GE(s->rowCount(), 2);
  const int other = s->selectIndex() == 0 ? 1 : 0;
  const std::string type = s->buttonTitleArray()[static_cast<std::size_t>(other)]["title"].string();
  ASSERT_TRUE(runScript("tap \"" + type + "\"; wait 0.4"));
  EXPECT_EQ(cell<VTTransitLineCell>(row)->chargeButton()->currentTitle().rfind(type + "  ", 0), 0u);
  EXPECT_EQ(page.cellStyles().front(), VTTransitRouteViewController::kStyleHeader);
  EXPECT_FALSE(header(0).fare().empty());
}

}  // namespace
