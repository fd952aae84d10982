// Settings that change what a route search sends and what its pages show, end
// to end: changed on the settings tab of the running application by taps,
// then a search from the route-search tab through the local gateway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Model/VTMyDataManager.h"
#include "Personal/VTSettingEtcViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "RouteResultSupport.h"
#include "UI/NavigationController.h"

namespace {

class SettingsSearch : public RouteResult {
 protected:
  ui::NavigationController& settingsStack() { return *app->settingsViewController()->settingsNavigationController(); }
  // "tap X Y" at the middle of a row, scrolled on screen first.
  std::string tapRow(ui::TableView& table, int section, int row) {
    table.scrollToRowAtIndexPath(ui::IndexPath(section, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath(ui::IndexPath(section, row));
    const ui::Point p = table.convertPoint(r.center(), nullptr);
    return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }
  // The section and transfer times the station rows of a page show, joined.
  static std::string timesShown(VTTransitRouteViewController& page) {
    std::string times;
    ui::TableView& table = *page.tableView();
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      table.scrollToRowAtIndexPath(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
      table.layoutIfNeeded();
      if (auto* cell = dynamic_cast<VTTransitStationCell*>(table.cellForRowAtIndexPath(ui::IndexPath(0, row)).get())) {
        times += cell->sectionText() + cell->transferText();
      }
    }
    return times;
  }
  static constexpr const char* kSettingsTab = "tap 288 545; wait 0.5";
  static constexpr const char* kRouteTab = "tap 32 545; wait 0.5";
};

TEST_F(SettingsSearch, ChangedRouteSearchSettingsGoWithTheNextSearch) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(lastSent()["RP"].text(), "0");
  EXPECT_EQ(lastSent()["PN"].text(), "5");
  EXPECT_EQ(lastSent()["TU"].text(), "01000555550000000");

  // Fare order, three routes and no Shinkansen, by taps on the settings page.
  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; tap \"検索条件\"; wait 0.5"));
  auto* page = dynamic_cast<VTSettingTransitViewController*>(settingsStack().topViewController());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(runScript(tapRow(*page->tableView(), 1, 1) + "; wait 0.5"));  // 料金順
  ASSERT_TRUE(runScript(tapRow(*page->tableView(), 2, 1) + "; wait 0.5"));  // 新幹線 off
  ASSERT_TRUE(runScript(tapRow(*page->tableView(), 6, 0) + "; wait 0.5"));  // 3 件

  // The next search, from a fresh launch of the same device.
  screen = search();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(lastSent()["RP"].text(), "1");
  EXPECT_EQ(lastSent()["PN"].text(), "3");
  EXPECT_EQ(lastSent()["TU"].text(), "01000445550000000");
}

TEST_F(SettingsSearch, TheFareOrderPutsTheCheapestWayOnTheFirstPage) {
  // By time the スカイライナー leads: 44 minutes, 2,570 yen.
  const std::string query = "SF=20108&ST=20116&DT=20261218&TM=1000&SR=0";
  VTTransitResultController* screen = search(query);
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->routeViewControllers().empty());
  EXPECT_EQ(fareShown(*screen->routeViewControllers()[0]), "2,570");

  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; tap \"検索条件\"; wait 0.5"));
  auto* page = dynamic_cast<VTSettingTransitViewController*>(settingsStack().topViewController());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(runScript(tapRow(*page->tableView(), 1, 1) + "; wait 0.5"));  // 料金順

  // By fare the 京成本線 at 1,050 yen comes first, the dearer ways after it,
  // the スカイライナー among them.
  screen = search(query);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(lastSent()["RP"].text(), "1");
  std::vector<int> fares;
  for (const auto& routePage : screen->routeViewControllers()) {
    std::string shown = fareShown(*routePage);
    std::erase(shown, ',');
    fares.push_back(std::atoi(shown.c_str()));
  }
  ASSERT_GE(fares.size(), 3u);
  EXPECT_EQ(fares.front(), 1050);
  EXPECT_TRUE(std::is_sorted(fares.begin(), fares.end()));
  EXPECT_NE(std::find(fares.begin(), fares.end(), 2570), fares.end());
}

TEST_F(SettingsSearch, TurningOffTheSectionTimesHidesThemOnTheRoutePage) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->routeViewControllers().empty());
  EXPECT_NE(timesShown(*screen->routeViewControllers()[0]), "") << "shown by default";

  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; tap \"その他の設定\"; wait 0.5"));
  ASSERT_NE(dynamic_cast<VTSettingEtcViewController*>(settingsStack().topViewController()), nullptr);
  ASSERT_TRUE(runScript("tap \"乗換や区間の所要時間を表示する\"; wait 0.5"));
  EXPECT_FALSE(VTMyDataManager::sharedManager().isShowChangeAndSectionTime());

  screen = search();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->routeViewControllers().empty());
  EXPECT_EQ(timesShown(*screen->routeViewControllers()[0]), "");
}

}  // namespace
