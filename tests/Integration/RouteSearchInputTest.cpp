// The route-search input through the application delegate on the local
// gateway, driven as a person would: the station picker, the via stations,
// the date picker, swap and search; the remembered input after a cold launch;
// a "transfer" URL; a shake; the saved list under the input (conditions and
// routes saved, moved, reopened and deleted); the commuter page over the
// settings page; and pictures of the input page, the date picker and the
// saved list revealed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTTransitResultObject.h"
#include "Personal/VTSettingCommuterViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Render/Renderer.h"
#include "RouteSearch/VTMyDataTransitViewController.h"
#include "RouteSearch/VTSelectDateViewController.h"
#include "Services/GeocoderControl.h"
#include "Services/LocationControl.h"
#include "ShellSupport.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "UI/EventDriver.h"
#include "UI/Keyboard.h"
#include "View/ScreenImage.h"

namespace {

class RouteSearchInput : public ShellTest {
 protected:
  // A fresh user in every test: no remembered input, no saved lists, no history.
  void SetUp() override {
    base::SharedManagers::resetAll();
    base::files::removeAll(base::Paths::documents());
    base::files::removeAll(base::Paths::preferences());
    base::UserDefaults::resetStandard();
    ShellTest::SetUp();
  }
  void TearDown() override {
    ui::Keyboard::sharedKeyboard().reset();
    ShellTest::TearDown();
  }
  // A launch past the first-run guide of the route search.
  VTTransitTopViewController& launchToInput(const std::string& url = "") {
    VTAppDelegate& d = launch(base::Value::dictionary(), url);
    settle();
    if (d.tabViewController()->presentedViewController()) {
      EXPECT_TRUE(driver.tapOnText("閉じる"));
      settle();
    }
    return *d.transitViewController()->topViewController();
  }
  static void settle(double seconds = 1) {
    base::RunLoop::main().drain();
    base::RunLoop::main().advance(seconds);
  }
  void tapText(const std::string& text) {
    ASSERT_TRUE(driver.tapOnText(text)) << text;
    settle();
  }
  // Picks a station in the picker by its reading, then by its name.
  void pick(const std::string& opener, const std::string& reading, const std::string& name) {
    tapText(opener);
    ui::Keyboard::sharedKeyboard().typeText(reading);
    settle(0.5);
    tapText(name);
  }
  void tapView(ui::View& v) {
    driver.tap(v.convertRect(v.bounds(), nullptr).center());
    settle();
  }
  VTTransitResultController* result() const {
    return dynamic_cast<VTTransitResultController*>(app->transitViewController()->topScreen());
  }
  // Presses search and waits until the result screen shows the gateway's reply.
  void searchAndWait() {
    tapText("検索");
    ASSERT_TRUE(runUntil([&] { return result() && result()->result().isPresent(); }));
    settle();
  }
  // The saved list under the input, uncovered.
  VTMyDataTransitViewController& openSavedList() {
    tapText("マイデータ");
    return *app->transitViewController()->myDataViewController();
  }
  // The texts of a drawer row: the departure, the arrival and the subtitle.
  static std::vector<std::string> rowTexts(VTMyDataTransitViewController& list, int section, int row) {
    ui::TableView& table = *list.tableView();
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath(section, row));
    if (!cell) return {};
    std::vector<std::string> out;
    for (int tag : {1, 2, 3}) {
      auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag));
      out.push_back(label ? label->text() : "?");
    }
    return out;
  }
  void tapPlus(VTMyDataTransitViewController& list, int row) {
    list.tableView()->layoutIfNeeded();
    auto cell = list.tableView()->cellForRowAtIndexPath(ui::IndexPath(1, row));
    ASSERT_TRUE(cell && cell->accessoryView());
    tapView(*cell->accessoryView());
  }
  bool plusEnabled(VTMyDataTransitViewController& list, int row) {
    list.tableView()->layoutIfNeeded();
    auto cell = list.tableView()->cellForRowAtIndexPath(ui::IndexPath(1, row));
    auto* plus = cell ? dynamic_cast<ui::Button*>(cell->accessoryView().get()) : nullptr;
    return plus && plus->isEnabled();
  }
  void tapRow(VTMyDataTransitViewController& list, int section, int row) {
    list.tableView()->layoutIfNeeded();
    auto cell = list.tableView()->cellForRowAtIndexPath(ui::IndexPath(section, row));
    ASSERT_TRUE(cell);
    tapView(*cell);
  }

  ui::EventDriver driver;
};

class RouteSearchScreens : public RouteSearchInput {
 protected:
  void SetUp() override {
    RouteSearchInput::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  }
  void shoot(const std::string& name) {
    sim::UiDevice device;
    const std::string path = base::Paths::join(folder, name);
    ASSERT_TRUE(sim::writeScreenshot(device, path));
    EXPECT_TRUE(base::files::exists(path));
  }
  std::string folder;
};

}  // namespace

TEST_F(RouteSearchInput, FillBothEndsTwoViaStationsAndADateSwapAndSearchThenColdLaunch) {
  // The date picker's wheels take the time at which it opens: on a clock that moves only when the
  // test lets it, the minute cannot turn between reading the expected time and the picker opening.
  base::useVirtualClock(base::calendar::dateFrom(2026, 12, 16, 9, 0, 0, "Asia/Tokyo"));
  VTTransitTopViewController& input = launchToInput();
  pick("出発", "とうきょう", "東京");
  pick("到着", "しんじゅく", "新宿");
  pick("＋ 経由駅を追加", "あきはば", "秋葉原");
  pick("＋ 経由駅を追加", "うえの", "上野");
  EXPECT_EQ(input.depButton()->currentTitle(), "東京");
  EXPECT_EQ(input.arrButton()->currentTitle(), "新宿");
  ASSERT_EQ(input.viaStationModel().count(), 2u);

  // The departure's time part opens the date picker; the next month's 1st at the wheels' time.
  const base::Date chosen = AddFormatter::dateByAddingMonthInterval(base::Date::now(), 1);
  tapView(*input.depButton()->timeButton());
  auto* picker = dynamic_cast<VTSelectDateViewController*>(app->tabViewController()->presentedViewController());
  ASSERT_NE(picker, nullptr);
  tapView(*picker->calendarView()->headerView()->rightButton());
  tapText("指定する");
  ASSERT_TRUE(input.selectDateValue().has_value());
  EXPECT_EQ(AddFormatter::stringWithFormat(*input.selectDateValue(), "yyyyMMdd HHmm"),
            AddFormatter::stringWithFormat(chosen, "yyyyMMdd HHmm"));
  EXPECT_EQ(input.depButton()->dateLabel()->text(), input.makeDateString(chosen, 0));

  tapText("⇅ 入れ替え");
  EXPECT_EQ(input.depButton()->currentTitle(), "新宿");
  EXPECT_EQ(input.arrButton()->dateLabel()->text(), input.makeDateString(chosen, 1)) << "now an arrival time";

  tapText("検索");
  ASSERT_NE(result(), nullptr);
  const base::Value& condition = result()->stData();
  EXPECT_EQ(condition["SF"]["name"].string(), "新宿");
  EXPECT_EQ(condition["ST"]["name"].string(), "東京");
  ASSERT_EQ(condition["SV"].size(), 2u);
  EXPECT_EQ(condition["SV"][0]["name"].string(), "上野");
  EXPECT_EQ(condition["SV"][1]["name"].string(), "秋葉原");
  // The request carries the input's keys; the result screen adds the settings' own.
  const base::Value handedOver = base::Value::dictionary({{"SF", "20015"},
                                                          {"ST", "20001"},
                                                          {"SV1", "20027"},
                                                          {"SV2", "20029"},
                                                          {"DT", AddFormatter::stringWithFormat(chosen, "yyyyMMdd")},
                                                          {"TM", AddFormatter::stringWithFormat(chosen, "HHmm")},
                                                          {"FC", "100"},
                                                          {"SR", "1"}});
  for (const std::string& key : handedOver.keys()) EXPECT_EQ(result()->params()[key], handedOver[key]) << key;
  EXPECT_EQ(VTMyDataManager::sharedManager().transitConditionHistoryArray().size(), 1u);
  EXPECT_EQ(VTResumeKey::read(), VTResumeKey::kTransitResult);
  // The picker's choices entered the station history.
  EXPECT_EQ(VTMyDataManager::sharedManager().getStationHistoryList().size(), 4u);

  // Back on the input (so the next launch resumes there), a cold launch brings the whole input back.
  app->transitViewController()->sendTransitTop();
  settle();
  ASSERT_EQ(VTResumeKey::read(), VTResumeKey::kTransitTop);
  VTTransitTopViewController& again = *launch().transitViewController()->topViewController();
  EXPECT_EQ(again.depButton()->currentTitle(), "新宿");
  EXPECT_EQ(again.arrButton()->currentTitle(), "東京");
  ASSERT_EQ(again.viaStationModel().count(), 2u);
  EXPECT_EQ(again.viaStationModel().stationList()[0]["name"].string(), "上野");
  EXPECT_EQ(again.selectDateType(), 1);
  EXPECT_EQ(again.searchMode(), VTTransitSearchMode::kNormal);
  EXPECT_EQ(again.arrButton()->dateLabel()->text(), again.makeDateString(*again.selectDateValue(), 1));
  EXPECT_EQ(AddFormatter::stringWithFormat(*again.selectDateValue(), "yyyyMMdd HHmm"),
            AddFormatter::stringWithFormat(chosen, "yyyyMMdd HHmm"));
}

TEST_F(RouteSearchInput, TransferURLFillsTheInputAndSearches) {
  VTTransitTopViewController& input = launchToInput(
      "velora://transfer?SF_NAME=%E6%9D%B1%E4%BA%AC%E3%82%BF%E3%83%AF%E3%83%BC%20&SF_LATI=35.6586&SF_LONG=139.7454"
      "&ST=20015&SV1=20029&SV2=99999&DT=20250101&TM=2530&SR=0&SEARCH=1");
  settle();
  EXPECT_EQ(input.depButton()->currentTitle(), "東京タワー");
  EXPECT_EQ(input.depStationData()["code"].string(), "-2");
  EXPECT_EQ(input.arrButton()->currentTitle(), "新宿");
  EXPECT_EQ(input.viaStationModel().count(), 1u) << "the unknown via code is left out";
  EXPECT_EQ(input.depButton()->dateLabel()->text(), "2025 年 01 月 02 日 01:30 出発");
  ASSERT_NE(result(), nullptr) << "SEARCH=1 searches at once";
  EXPECT_EQ(result()->params()["SF"].string(), "10900");
  EXPECT_EQ(result()->params()["VNN1"].string(), "東京タワー");
  EXPECT_EQ(result()->params()["ST"].string(), "20015");
  EXPECT_EQ(result()->params()["SV1"].string(), "20029");
  EXPECT_EQ(result()->params()["DT"].string(), "20250102");
  EXPECT_EQ(result()->params()["TM"].string(), "0130");
  EXPECT_EQ(result()->params()["SR"].string(), "0");
}

TEST_F(RouteSearchInput, ShakeFillsTheEndsFromTheLocationAndTheFirstSavedStation) {
  auto geocoder = std::make_shared<svc::ScriptedGeocoder>();
  svc::Placemark mark;
  mark.administrativeArea = "東京都";
  mark.locality = "港区";
  mark.thoroughfare = "芝公園４丁目";
  geocoder->pushAnswer({mark});
  svc::GeocoderControl::setBackend(geocoder);
  svc::LocationProvider::setFixed(35.6586, 139.7454);
  VTTransitTopViewController& input = launchToInput();
  VTMyDataManager::sharedManager().putStationBookmark(VTSQLiteManager::sharedManager().stationDataForCode(20007));
  VTMyDataManager::sharedManager().putStationBookmark(VTSQLiteManager::sharedManager().stationDataForCode(20012));

  driver.shake();
  settle(2);
  svc::GeocoderControl::setBackend(nullptr);
  EXPECT_EQ(input.depButton()->currentTitle(), "東京都港区芝公園４丁目周辺");
  EXPECT_EQ(input.depStationData()["code"].string(), "-2");
  EXPECT_GT(input.depStationData()["stationList"].size(), 0u);
  EXPECT_EQ(input.arrButton()->currentTitle(), "品川");
  // Remembered like every other change.
  EXPECT_EQ(base::UserDefaults::standard().object(VTTransitTopViewController::kSaveArrStation)["name"].string(),
            "品川");

  // A second shake clears it all.
  driver.shake();
  settle(2);
  EXPECT_EQ(input.depButton()->currentTitle(), "出発");
  EXPECT_EQ(input.arrButton()->currentTitle(), "到着");
}

TEST_F(RouteSearchScreens, InputDatePickerAndSavedList) {
  VTTransitTopViewController& input = launchToInput();
  pick("出発", "とうきょう", "東京");
  pick("到着", "しんじゅく", "新宿");
  pick("＋ 経由駅を追加", "あきはば", "秋葉原");
  input.selectDateTypeMode(AddFormatter::dateByAddingDays(base::Date::now(), 1), 0, VTTransitSearchMode::kNormal);
  settle();
  shoot("route-input.png");

  tapView(*input.depButton()->timeButton());
  shoot("route-date-picker.png");
  tapText("閉じる");

  tapText("検索");
  app->transitViewController()->popViewControllerAnimated(true);
  settle();
  tapText("マイデータ");
  EXPECT_TRUE(input.isOpened());
  shoot("route-saved-list.png");
}

TEST_F(RouteSearchInput, TheSavedListKeepsConditionsAndRoutesAndReopensThemWithoutARequest) {
  VTTransitTopViewController& input = launchToInput();
  pick("出発", "とうきょう", "東京");
  pick("到着", "しんじゅく", "新宿");
  pick("＋ 経由駅を追加", "あきはば", "秋葉原");
  searchAndWait();
  app->transitViewController()->sendTransitTop();
  settle();
  tapText("⇅ 入れ替え");
  searchAndWait();
  app->transitViewController()->sendTransitTop();
  settle();

  // Conditions: the recent ones newest first, each with its ends and via stations.
  VTMyDataTransitViewController& list = openSavedList();
  ASSERT_TRUE(input.isOpened());
  EXPECT_EQ(list.mode(), VTMyDataTransitViewController::kConditionMode);
  EXPECT_EQ(rowTexts(list, 1, 0), (std::vector<std::string>{"新宿", "東京", "経由:秋葉原,"}));
  EXPECT_EQ(rowTexts(list, 1, 1), (std::vector<std::string>{"東京", "新宿", "経由:秋葉原,"}));
  EXPECT_EQ(list.tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0))->textLabel().text(), "保存されていません");

  // Saved in the order of the plus taps; a move is kept for the next opening.
  tapPlus(list, 1);
  tapPlus(list, 0);
  EXPECT_FALSE(plusEnabled(list, 0));
  EXPECT_EQ(rowTexts(list, 0, 0)[0], "東京");
  EXPECT_EQ(rowTexts(list, 0, 1)[0], "新宿");
  list.tableViewMoveRowAtIndexPath(*list.tableView(), ui::IndexPath(0, 0), ui::IndexPath(0, 1));
  tapText("閉じる");
  EXPECT_FALSE(input.isOpened());
  openSavedList();
  EXPECT_EQ(rowTexts(list, 0, 0)[0], "新宿");
  EXPECT_EQ(rowTexts(list, 0, 1)[0], "東京");

  // A saved condition fills the input and closes the list; nothing is searched.
  const int searches = gateway.requestCount("100");
  tapRow(list, 0, 1);
  EXPECT_FALSE(input.isOpened());
  EXPECT_EQ(input.depButton()->currentTitle(), "東京");
  EXPECT_EQ(input.arrButton()->currentTitle(), "新宿");
  EXPECT_EQ(result(), nullptr);

  // Routes: saved from the recent ones and shown again from the stored reply.
  openSavedList();
  list.modeControl()->tapSegment(VTMyDataTransitViewController::kRouteMode);
  settle();
  ASSERT_EQ(list.recentEntries().size(), 2u);
  EXPECT_EQ(rowTexts(list, 1, 0)[0], "新宿");
  tapPlus(list, 0);
  ASSERT_EQ(VTMyDataManager::sharedManager().transitResultBookmarkArray().size(), 1u);
  const base::Value stored =
      static_cast<VTTransitResultObject&>(*list.savedEntries().front()).resultDictionary();
  ASSERT_TRUE(stored.isPresent());
  tapRow(list, 0, 0);
  settle();
  ASSERT_NE(result(), nullptr);
  EXPECT_EQ(result()->result(), stored);
  EXPECT_EQ(result()->stData()["SF"]["name"].string(), "新宿");
  EXPECT_EQ(input.depButton()->currentTitle(), "新宿") << "the input shows the route's condition";
  settle(2);
  EXPECT_EQ(gateway.requestCount("100"), searches) << "no request for a stored route";

  // Deleting the saved route brings the placeholder back and its recent twin can be saved again.
  app->transitViewController()->sendTransitTop();
  settle();
  openSavedList();
  EXPECT_EQ(list.mode(), VTMyDataTransitViewController::kRouteMode) << "the list keeps its mode";
  EXPECT_FALSE(plusEnabled(list, 0));
  list.tableViewCommitEditingStyle(*list.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath(0, 0));
  settle();
  EXPECT_EQ(list.tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0))->textLabel().text(), "保存されていません");
  EXPECT_TRUE(plusEnabled(list, 0));
  EXPECT_TRUE(VTMyDataManager::sharedManager().transitResultBookmarkArray().empty());
}

TEST_F(RouteSearchInput, ARouteIsListedWithTheDateAndTimeItWasSearchedFor) {
  launchToInput("velora://transfer?SF=20001&ST=20015&DT=20261218&TM=1000&SR=0");
  searchAndWait();
  app->transitViewController()->sendTransitTop();
  settle();
  VTMyDataTransitViewController& list = openSavedList();
  list.modeControl()->tapSegment(VTMyDataTransitViewController::kRouteMode);
  settle();
  // The recent route, and the same route once saved.
  EXPECT_EQ(rowTexts(list, 1, 0), (std::vector<std::string>{"東京", "新宿", "2026.12.18 10:00発"}));
  tapPlus(list, 0);
  EXPECT_EQ(rowTexts(list, 0, 0), (std::vector<std::string>{"東京", "新宿", "2026.12.18 10:00発"}));
}

TEST_F(RouteSearchInput, TheCommuterPageOpensOverTheSettingsPageAndReturnsToIt) {
  VTTransitTopViewController& input = launchToInput();
  ui::ScrollView& pages = *input.backgroundScrollView();
  pages.setContentOffset(ui::Point(pages.bounds().width(), 0), false);
  settle();
  VTSettingTransitViewController& settings = *input.settingViewController();
  EXPECT_EQ(settings.topViewController(), &input);
  settings.tableViewDidSelectRowAtIndexPath(*settings.tableView(),
                                            ui::IndexPath(VTSettingTransitViewController::kCommuterSection, 0));
  settle();
  auto* commuter = dynamic_cast<VTSettingCommuterViewController*>(app->tabViewController()->presentedViewController());
  ASSERT_NE(commuter, nullptr);
  EXPECT_TRUE(input.isReturnSetting());

  commuter->pushCloseButton();
  settle();
  EXPECT_EQ(app->tabViewController()->presentedViewController(), nullptr);
  EXPECT_EQ(pages.contentOffset().x, pages.bounds().width()) << "the input stays on its settings page";
  EXPECT_FALSE(input.isReturnSetting());
}
