// The lines and directions of the timetable tabs in the running application
// with the local gateway: the train screen from the chosen station, the bus
// screen from the chosen stop, the hand-over to the timetable list, and the
// failure paths with their toasts and delayed closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Base/UserDefaults.h"
#include "Model/VTSQLiteManager.h"
#include "Model/VTStationRecord.h"
#include "Personal/VTGuideFunction.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "Timetable/VTTimetableDirectionViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "View/ScreenImage.h"
#include "View/VTToast.h"

namespace {

// Drives the launched app by script and reads its screens directly. The usual order is
// launchWithoutGuides(), choose(), then search(), since the search works on the station or stop
// already set on that tab. The tab argument is 1 for trains and 2 for buses.
class TimetableDirectionTest : public ShellTest {
 protected:
  // A launch past the first one (no guides).
  VTAppDelegate& launchWithoutGuides() {
    // Written before launch() so that the values are in place when the app starts.
    base::UserDefaults& defaults = base::UserDefaults::standard();
    defaults.set(VTAppDelegate::kFirstLaunchKey, base::Value(true));
    defaults.set(VTGuideFunction::kTimetable, base::Value(false));
    defaults.set(VTGuideFunction::kBusTimetable, base::Value(false));
    return launch();
  }
  // The tab's choice, as the picker hands it over.
  void choose(int tab, base::Value record) {
    // Any tab other than 1 ends up at the bus container, here and in navigation(), so pass only 1
    // or 2.
    auto* container = tab == 1 ? app->timetableViewController() : app->busTimetableViewController();
    // The result of view() is dropped; the call asks for the view before the top controller is
    // used.
    container->view();
    container->topViewController()->selectStation(std::move(record), std::nullopt);
  }
  // Tab positions are 64 apart with the first at 32, so index 1 taps x = 96 and index 2 taps x =
  // 160. The wait lets the switch settle.
  static bool tapTab(int index) { return runScript("tap " + std::to_string(32 + 64 * index) + " 545\nwait 0.6"); }
  ui::NavigationController& navigation(int tab) {
    auto* container = tab == 1 ? app->timetableViewController() : app->busTimetableViewController();
    return *container->navigation();
  }
  // Gives null when another kind of screen is on top, which the tests use to tell whether the
  // direction screen is showing.
  VTTimetableDirectionViewController* direction(int tab) {
    return dynamic_cast<VTTimetableDirectionViewController*>(navigation(tab).topViewController());
  }
  // Searches on the tab and waits for the reply.
  VTTimetableDirectionViewController* search(int tab) {
    // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. A failed
    // step is recorded and the search goes on, so callers check the returned pointer for null.
    EXPECT_TRUE(tapTab(tab));
    EXPECT_TRUE(runScript("tap \"検索\"\nwait 1"));
    return direction(tab);
  }
  static std::string toastText() {
    // No label gives an empty string, which can't match any of the non-empty messages the tests
    // expect.
    auto* label = VTToast::sharedManager().defaultLabel();
    return label ? label->text() : "";
  }
  static base::Value shibuya() { return VTSQLiteManager::sharedManager().stationDataForName("渋谷"); }
  static base::Value busstop() {
    return base::Value::dictionary({{"name", "渋谷駅前"}, {"ruby", "しぶやえきまえ"}, {"code", "100201"}});
  }
  // The texts of the table: a section's header, then its rows.
  static std::vector<std::string> rowsOf(VTTimetableDirectionViewController& screen, int section) {
    // Asks the data source methods for each row instead of reading the drawn table, so rows
    // scrolled out of sight count too. Entry 0 is row 0, which lets a test tap front() and compare
    // with handOver() for the same row.
    std::vector<std::string> out;
    ui::TableView& table = *screen.tableView();
    for (int row = 0; row < screen.tableViewNumberOfRowsInSection(table, section); ++row) {
      out.push_back(screen.tableViewCellForRowAtIndexPath(table, ui::IndexPath(section, row))->textLabel().text());
    }
    return out;
  }
};

}  // namespace

TEST_F(TimetableDirectionTest, StationLinesAndDirectionsOpenTheTimetableOfTheTappedDirection) {
  launchWithoutGuides();
  base::Value station = shibuya();
  ASSERT_TRUE(station.isDictionary());
  // A clone is handed over because station is read again below for its code.
  choose(1, station.clone());
  // Taken just before the search, so that requests made during launch or selection don't count
  // towards the one expected.
  const int before = gateway.requestCount("301");
  VTTimetableDirectionViewController* screen = search(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(gateway.requestCount("301"), before + 1) << "one request, when the view loads";
  EXPECT_EQ(screen->navigationItem().title(), "渋谷");
  ui::TableView& table = *screen->tableView();
  ASSERT_GE(screen->numberOfSectionsInTableView(table), 1);
  EXPECT_EQ(screen->tableViewHeightForHeaderInSection(table, 0), 23);
  auto header = std::dynamic_pointer_cast<ui::Label>(screen->tableViewViewForHeaderInSection(table, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->text().empty());
  const auto rows = rowsOf(*screen, 0);
  ASSERT_FALSE(rows.empty());

  // The first direction of the first line: the list gets the line's station code and the direction's code.
  const base::Value expected = screen->handOver(ui::IndexPath(0, 0));
  EXPECT_EQ(expected["SF"].string(), VTStationRecord(station).code());
  EXPECT_FALSE(expected["D"].string().empty());
  ASSERT_TRUE(runScript("tap \"" + rows.front() + "\"\nwait 0.6"));
  auto* list = dynamic_cast<VTTimetableResultListViewController*>(navigation(1).topViewController());
  ASSERT_NE(list, nullptr);
  // The list completes the pairs it was handed and asks for the timetable.
  EXPECT_EQ(list->params()["SF"], expected["SF"]);
  EXPECT_EQ(list->params()["D"], expected["D"]);
  EXPECT_EQ(list->params()["FC"].string(), "300");
  // Back on the direction screen the tapped row is deselected.
  navigation(1).popViewController(true);
  // The pop is animated, so the selection is checked after a wait. The screen pointer is still
  // good, as the direction screen stayed on the stack beneath the list.
  ASSERT_TRUE(runScript("wait 0.6"));
  EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().has_value());
}

TEST_F(TimetableDirectionTest, AStationNameWithAmpersandAndEqualsReachesTheGatewayWhole) {
  // Both characters are separators in a key=value&key=value string. Left unescaped, the name would
  // arrive as SF = "A" and a stray pair B = "C駅".
  const std::string name = "A&B=C駅";
  // Held by the route: a request the screen sends as the test ends lands there.
  auto received = std::make_shared<std::string>();
  gateway.onFunction("301", [received](const gateway::Request& request, gateway::LocalGateway&) {
    *received = request.param("SF");
    // The entry with code 4321 comes first on purpose: a screen that simply took the first entry
    // would show the title 同名駅 and no rows.
    return gateway::Response::json(
        R"({"trainDoc":{"~A":{"status":"0"},"timetableStationInfoList":{"timetableStationInfo":[)"
        R"({"station":{"~A":{"code":"4321"},"stationName":{"~T":"同名駅"}},"lineStationInfoList":{"lineStationInfo":[]}},)"
        R"({"station":{"~A":{"code":"1234"},"stationName":{"~T":"A&B=C駅"}},"lineStationInfoList":{"lineStationInfo":[)"
        R"({"station":{"~A":{"code":"1234"}},"line":{"lineName":{"~T":"テスト線"}},"direction":[)"
        R"({"~A":{"code":"77"},"directionName":{"~T":"北方面"}}]}]}}]}}})");
  });
  launchWithoutGuides();
  choose(1, VTStationRecord::make(name, "", "1234", "35.0", "139.0"));
  VTTimetableDirectionViewController* screen = search(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(*received, name);
  // Of two entries only the one with the chosen code is listed; the title is its name.
  EXPECT_EQ(screen->navigationItem().title(), name);
  ASSERT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 1);
  EXPECT_EQ(rowsOf(*screen, 0), std::vector<std::string>{"北方面"});
  // Compares the whole dictionary, so an extra key fails as well. SF held the name in the search
  // request but holds the station code here.
  EXPECT_EQ(screen->handOver(ui::IndexPath(0, 0)), base::Value::dictionary({{"SF", "1234"}, {"D", "77"}}));
}

TEST_F(TimetableDirectionTest, FailuresShowTheirMessageAndCloseTheScreen) {
  struct Case {
    const char* name;
    int tab;
    const char* body;
    const char* message;
  } cases[] = {
      {"no body", 1, "", "取得できませんでした。"},
      {"refused", 1, R"({"status":"NG"})", "検索できませんでした。端末の日付が正しく設定されているかを確認してください。"},
      {"busy", 1, R"({"trainDoc":{"~A":{"status":"200"}}})", "システムが混雑しています。しばらくしてもう一度お試しください。"},
      {"not JSON", 1, "<html>", "路線・方面情報が取得できませんでした。"},
      {"no status", 1, R"({"trainDoc":{}})", "路線・方面情報が取得できませんでした。"},
      {"other station", 1,
       R"({"trainDoc":{"~A":{"status":"0"},"timetableStationInfoList":{"timetableStationInfo":[{"station":{"~A":{"code":"1"}}}]}}})",
       "指定された駅の時刻表はサポートされていません。"},
      {"bus: no route", 2, R"({"trainDoc":{"~A":{"status":"0"},"lineList":{"line":[]}}})",
       "指定されたバス停の時刻表はサポートされていません。"},
      {"bus: not JSON", 2, "nonsense", "系統・方面情報が取得できませんでした。"},
      {"bus: busy", 2, R"({"trainDoc":{"~A":{"status":"200"}}})", "システムが混雑しています。しばらくしてもう一度お試しください。"},
  };
  // Both handlers read this string when a request arrives, so assigning it in the loop changes the
  // next reply without registering again. Shared ownership keeps it alive for a late request.
  auto body = std::make_shared<std::string>();
  for (const char* fc : {"301", "501"}) {
    gateway.onFunction(fc, [body](const gateway::Request&, gateway::LocalGateway&) { return gateway::Response::json(*body); });
  }
  launchWithoutGuides();
  // Chosen once for all cases; each case searches again with the same choice after the screen has
  // closed.
  choose(1, shibuya());
  choose(2, busstop());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *body = c.body;
    ASSERT_TRUE(tapTab(c.tab));
    // search() is not used, as its 1 s wait is too long here. The screen must still be up 0.7 s
    // after the tap and gone by about 1.5 s, so the delay before closing has to fall between the
    // two.
    ASSERT_TRUE(runScript("tap \"検索\"\nwait 0.7"));
    EXPECT_EQ(toastText(), c.message);
    ASSERT_NE(direction(c.tab), nullptr) << "still shown 0.7 s after the reply";
    ASSERT_TRUE(runScript("wait 0.8"));
    EXPECT_EQ(navigation(c.tab).viewControllers().size(), 1u) << "closed";
    // Gives the toast time to go. Neighbouring cases such as "not JSON" and "no status" expect the
    // same text, so a leftover toast would hide a missing one.
    ASSERT_TRUE(runScript("wait 4"));
  }
}

TEST_F(TimetableDirectionTest, TransportFailureClosesSooner) {
  launchWithoutGuides();
  choose(1, shibuya());
  // Stopped only after launch and selection, so that those still run with the gateway up and the
  // search is what fails.
  gateway.stop();
  ASSERT_TRUE(tapTab(1));
  ASSERT_TRUE(runScript("tap \"検索\"\nwait 0.3"));
  // Polls because the moment the failure is reported isn't fixed.
  ASSERT_TRUE(runUntil([] { return VTToast::sharedManager().defaultLabel() != nullptr; }));
  EXPECT_EQ(toastText(), "通信に失敗しました。");
  // Counted from when the toast is seen, 0.7 s is enough for the screen to be gone, leaving only
  // the root controller.
  ASSERT_TRUE(runScript("wait 0.7"));
  EXPECT_EQ(navigation(1).viewControllers().size(), 1u);
}

TEST_F(TimetableDirectionTest, BusRoutesAndDirectionsOfTheChosenStop) {
  launchWithoutGuides();
  choose(2, busstop());
  VTTimetableDirectionViewController* screen = search(2);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->navigationItem().title(), "渋谷駅前") << "the title comes from the reply";
  EXPECT_EQ(screen->toolbarView(), nullptr);
  ui::TableView& table = *screen->tableView();
  ASSERT_GE(screen->numberOfSectionsInTableView(table), 1);
  const auto rows = rowsOf(*screen, 0);
  ASSERT_FALSE(rows.empty());
  const base::Value expected = screen->handOver(ui::IndexPath(0, 0));
  EXPECT_EQ(expected["SF"].string(), "100201");
  // The bus hand-over carries LF besides the SF and D of the train one.
  EXPECT_FALSE(expected["LF"].string().empty());
  EXPECT_FALSE(expected["D"].string().empty());
  ASSERT_TRUE(runScript("tap \"" + rows.front() + "\"\nwait 0.6"));
  auto* list = dynamic_cast<VTTimetableResultListViewController*>(navigation(2).topViewController());
  ASSERT_NE(list, nullptr);
  // Compared key by key because the list adds pairs of its own, such as FC, and a whole-dictionary
  // comparison would fail.
  for (const char* key : {"SF", "LF", "D"}) EXPECT_EQ(list->params()[key], expected[key]) << key;
  EXPECT_EQ(list->params()["FC"].string(), "500");
}

TEST_F(TimetableDirectionTest, Screenshots) {
  sim::installRenderer();
  ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
  const char* dir = std::getenv("VT_SCREENSHOT_DIR");
  // An unset and an empty variable both fall back to the shots folder under tmp. The null test
  // must come before *dir.
  const std::string folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
  launchWithoutGuides();
  choose(1, shibuya());
  choose(2, busstop());
  ASSERT_NE(search(1), nullptr);
  // Only the success of the script is checked; the picture itself is not compared with anything.
  ASSERT_TRUE(runScript("screenshot " + base::Paths::join(folder, "timetable-directions.png")));
  ASSERT_NE(search(2), nullptr);
  ASSERT_TRUE(runScript("screenshot " + base::Paths::join(folder, "bus-timetable-directions.png")));
}
