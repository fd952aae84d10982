// The settings tab and the saved timetables in the running application: the
// real application delegate with the local gateway on loopback, driven as a
// finger would through the simulator's script commands. Screenshots go to
// $VT_SCREENSHOT_DIR when set (docs/screenshots), else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Base/Json.h"
#include "Base/UserDefaults.h"
#include "Model/VTMyDataManager.h"
#include "Network/VTAccountVeloraManager.h"
#include "Network/VTAuthApiRequestQueue.h"
#include "Network/VTNetworkManager.h"
#include "Personal/VTFeedbackViewController.h"
#include "Personal/VTGuideFunction.h"
#include "Personal/VTInfoDetailViewController.h"
#include "Personal/VTInformationViewController.h"
#include "Personal/VTSettingTransitViewController.h"
#include "Personal/VTSettingsTopViewController.h"
#include "Personal/VTTroubleReportViewController.h"
#include "Personal/VTWebPage.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "Timetable/VTMyDataTimeTableViewController.h"
#include "Timetable/VTTimetableResultListViewController.h"
#include "Timetable/VTTimetableTopViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "View/ScreenImage.h"

namespace {

// Waits on one request made directly through the network manager. An unset body means no answer
// yet, so a test can poll it with runUntil.
class Reply : public VTNetworkManagerDelegate {
 public:
  void httpResponse(const std::string& body, const std::shared_ptr<VTNetworkRequestQueue>&) override { this->body = body; }
  // A failure stores an empty string, not nothing, so that a waiting test goes on at once instead
  // of running into its time limit.
  void httpResponseError(const base::http::Error&, const std::shared_ptr<VTNetworkRequestQueue>&) override {
    body = "";
  }
  std::optional<std::string> body;
};

// Tests build script strings from tapOn(), tapRow() and shot(), joined with "; ", and then look up
// the page that came up with front() for the settings stack or presented() for a modal page.
class SettingsFlow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    // The web pages load from this test's gateway, so its address is read after the base class has
    // set up.
    VTWebPage::setBaseURL(gateway.baseURL());
  }
  void TearDown() override {
    ui::ModalPanelView::dismissAll();
    // The base URL is a static setting that outlives the fixture; clearing it keeps the next test
    // from using this gateway's address.
    VTWebPage::setBaseURL("");
    ShellTest::TearDown();
  }
  std::string shot(const std::string& name) { return "screenshot " + base::Paths::join(folder, name); }

  // A launch that has settled: the daily check answered, the first-run guides off.
  VTAppDelegate& start() {
    VTAppDelegate& d = launch();
    // Every guide's flag is stored as false before a script opens any tab, so that no guide covers
    // the views the taps aim at.
    for (const auto& guide : VTGuideFunction::kGuides) base::UserDefaults::standard().set(guide.key, base::Value(false));
    return d;
  }

  ui::NavigationController& settingsStack() { return *app->settingsViewController()->settingsNavigationController(); }
  // Gives null when the top page is of another type, so one ASSERT_NE checks both that a page
  // opened and that it is the right one.
  template <class T>
  T* front() {
    return dynamic_cast<T*>(settingsStack().topViewController());
  }
  // Looks only at what the tab controller presents modally; pages pushed on the settings stack are
  // found with front().
  template <class T>
  T* presented() {
    return dynamic_cast<T*>(app->tabViewController()->presentedViewController());
  }
  // "tap X Y" at the middle of a view.
  static std::string tapOn(const ui::View& view) {
    // The point is worked out when the string is built, not when the script runs. A view that
    // moves in between is tapped at its old place.
    const ui::Point p = view.convertPoint(view.bounds().center(), nullptr);
    return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }
  // "tap X Y" at the middle of a row, scrolled on screen first.
  std::string tapRow(ui::TableView& table, int section, int row) {
    // The scroll is not animated, so the offset is final before the row is measured. The row's
    // rectangle is in the table's own coordinates, and the conversion below takes the scroll
    // offset into account.
    table.scrollToRowAtIndexPath(ui::IndexPath(section, row), ui::TableViewScrollPosition::Middle, false);
    app->window()->layoutIfNeeded();
    const ui::Rect r = table.rectForRowAtIndexPath(ui::IndexPath(section, row));
    const ui::Point p = table.convertPoint(r.center(), nullptr);
    return "tap " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  }
  // Fixed window points on the tab bar, each followed by half a second for the switch. They must
  // be changed along with the bar's layout or the screen size.
  static constexpr const char* kSettingsTab = "tap 288 545; wait 0.5";
  static constexpr const char* kTimetableTab = "tap 96 545; wait 0.5";

  std::string folder;
};

TEST_F(SettingsFlow, ANewNoticeDateMarksTheTabAndReadingTheNoticesClearsIt) {
  // Set before the launch, because the check made at launch is what reads the notice date.
  gateway.updateSettings([](gateway::Settings& s) { s.noticeDate = "20991231"; });
  VTAppDelegate& d = start();
  ui::TabBarItem* item = d.tabViewController()->tabItem(4);
  // The badge appears only after the gateway has answered, so it is polled rather than checked
  // straight after the launch.
  ASSERT_TRUE(runUntil([&] { return item->badgeValue() == std::optional<std::string>("NEW"); }));
  EXPECT_FALSE(VTAccountVeloraManager::sharedManager().isMessageRead());

  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; " + shot("settings-menu.png")));
  ASSERT_TRUE(runScript("tap \"お知らせ\"; wait 1"));
  EXPECT_EQ(item->badgeValue(), std::nullopt);
  EXPECT_TRUE(VTAccountVeloraManager::sharedManager().isMessageRead());
  auto* list = front<VTInformationViewController>();
  ASSERT_NE(list, nullptr);
  // Opening the page must fetch the list exactly once.
  EXPECT_EQ(gateway.requestCount("3000"), 1);
  // The gateway's four notices, of which the one whose window has ended is not listed.
  ASSERT_TRUE(runUntil([&] { return list->aryInfo().size() == 3; }));
  ASSERT_TRUE(runScript("wait 0.5; " + shot("notices.png")));
  ASSERT_TRUE(runScript(tapRow(*list->tableView(), 0, 0) + "; wait 0.5; " + shot("notice-page.png")));
  auto* page = front<VTInfoDetailViewController>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->dicInfo()["title"].string(), "年末年始の時刻表について");

  // Back on the menu, the row no longer says "NEW"; a relaunch keeps it read.
  ASSERT_TRUE(runScript("tap \"戻る\"; wait 0.5; tap \"戻る\"; wait 0.5"));
  ASSERT_NE(front<VTSettingsTopViewController>(), nullptr);
  // The same menu row is read through a fresh cell, and an empty detail text is expected where
  // "NEW" would be.
  EXPECT_EQ(front<VTSettingsTopViewController>()->tableView()->cellForRowAtIndexPath(ui::IndexPath(2, 0))
                ->detailTextLabel()->text(),
            "");
}

TEST_F(SettingsFlow, ARouteSearchSettingIsStoredForTheNextSearch) {
  start();
  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; tap \"検索条件\"; wait 0.5"));
  auto* page = front<VTSettingTransitViewController>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title(), "乗換案内");
  ASSERT_TRUE(runScript(shot("settings-route-search.png")));
  // The stored value need not equal the row number: row 1 of section 1 stores RP as "1", while row
  // 0 of section 6 stores PN as "3". Both are kept as strings.
  ASSERT_TRUE(runScript(tapRow(*page->tableView(), 1, 1) + "; wait 0.5"));  // 料金順
  ASSERT_TRUE(runScript(tapRow(*page->tableView(), 6, 0) + "; wait 0.5"));  // 3 件
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  EXPECT_EQ(data.stringForTransitParameterKey("RP"), std::optional<std::string>("1"));
  EXPECT_EQ(data.stringForTransitParameterKey("PN"), std::optional<std::string>("3"));
}

// The ampersand, equals sign and percent sign all have a meaning in a form-encoded body. Sent
// unescaped, the text would end at "&" and the rest would be read as another field, so the
// gateway's copy is compared with the whole string.
TEST_F(SettingsFlow, FeedbackHoldingAnAmpersandReachesTheGatewayWhole) {
  start();
  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; tap \"報告（ご要望・不具合）\"; wait 0.5"));
  auto* form = presented<VTFeedbackViewController>();
  ASSERT_NE(form, nullptr);
  // Sending stays disabled until a message has been typed; the same button is checked again after
  // the typing.
  EXPECT_FALSE(form->sendButton()->isEnabled());
  const std::string text = "運賃が違います & 乗換=2回 100%";
  // The field must be on screen first, since the tap goes to a window point and not to the view
  // itself.
  form->tableView()->scrollToRowAtIndexPath(ui::IndexPath(2, 0), ui::TableViewScrollPosition::Middle, false);
  ASSERT_TRUE(runScript(tapOn(*form->messageField()) + "; type \"" + text + "\"; wait 0.5"));
  EXPECT_TRUE(form->sendButton()->isEnabled());
  ASSERT_TRUE(runScript(shot("feedback.png")));
  // The button's action only opens a confirming alert. The report goes out once the alert's button
  // at index 1 is tapped.
  form->pushSendButton();
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  ASSERT_TRUE(runScript("wait 0.3; " + tapOn(*ui::AlertView::topAlert()->buttonAtIndex(1)) + "; wait 1"));
  // Waiting for the gateway's copy also makes front() below valid, as it needs a list that is not
  // empty.
  ASSERT_TRUE(runUntil([&] { return !gateway.feedback().empty(); }));
  EXPECT_EQ(gateway.feedback().front().message, text);
  ASSERT_TRUE(runScript("wait 1"));
  EXPECT_EQ(presented<VTFeedbackViewController>(), nullptr) << "the form closes when the report is taken";
}

TEST_F(SettingsFlow, TheFaqsBackLinkClosesIt) {
  start();
  ASSERT_TRUE(runScript(std::string(kSettingsTab) + "; tap \"FAQ（よくある質問と回答）\"; wait 1"));
  auto* faq = presented<VTTroubleReportViewController>();
  ASSERT_NE(faq, nullptr);
  // The link's button exists only once the page has loaded, and tapOn() below needs it to work out
  // the point.
  ASSERT_TRUE(runUntil([&] { return faq->webView()->linkButton("back") != nullptr; }));
  ASSERT_TRUE(runScript("wait 0.5; " + shot("faq.png") + "; " + tapOn(*faq->webView()->linkButton("back")) + "; wait 1"));
  EXPECT_EQ(presented<VTTroubleReportViewController>(), nullptr);
}

TEST_F(SettingsFlow, ASavedTimetableReopensFromTheDrawerWithoutARequest) {
  start();
  // Two station timetables fetched through the app's client and kept as recent, as the timetable screen does.
  for (const char* direction : {"10020", "20010"}) {
    // The same dictionary is sent as the request and recorded with the reply, which is why the
    // reopened screen can be checked by its "D" value further down.
    const base::Value params = base::Value::dictionary({{"FC", "300"}, {"SF", "20001"}, {"D", direction}, {"DT", "20250602"}});
    auto reply = std::make_shared<Reply>();
    VTNetworkManager::sharedManager()
        .setHttpRequestQueue(VTAuthApiRequestQueue::getRequestQueueWithDictionary(params, reply, "timetable"))
        .requestStart();
    // This also ends on a failed request, whose body is empty.
    ASSERT_TRUE(runUntil([&] { return reply->body.has_value(); }));
    ASSERT_TRUE(VTMyDataManager::sharedManager().recordTimetableResultHistory(params, base::json::parse(*reply->body)));
  }
  // Counted after both fetches, so any later "300" request, such as one made by reopening, would
  // show as a difference.
  const int requests = gateway.requestCount("300");

  ASSERT_TRUE(runScript(std::string(kTimetableTab) + "; tap \"マイデータ\"; wait 0.5"));
  auto* top = app->timetableViewController()->topViewController();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->isOpened());
  VTMyDataTimeTableViewController* list = nullptr;
  // The drawer is a child of the timetable's navigation controller and is found by its type.
  for (const auto& child : app->timetableViewController()->childViewControllers()) {
    if (auto* l = dynamic_cast<VTMyDataTimeTableViewController*>(child.get())) list = l;
  }
  ASSERT_NE(list, nullptr);
  ui::TableView& table = *list->tableView();
  ASSERT_EQ(list->recentEntries().size(), 2u);

  // Both recent entries saved with their plus buttons, the newest first.
  for (int row : {0, 1}) {
    // Direction 20010 was recorded last, so it is recent row 0, and 10020 is row 1. Tapping them
    // in that order saves 20010 first and 10020 second. The cell is looked up again on each pass
    // because saving changes the table.
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath(1, row));
    ASSERT_TRUE(cell && cell->accessoryView());
    ASSERT_TRUE(runScript(tapOn(*cell->accessoryView()) + "; wait 0.5"));
  }
  ASSERT_EQ(list->savedEntries().size(), 2u);
  ASSERT_TRUE(runScript(shot("drawer-timetable.png")));
  // Remembered before the move, this is the text of the 10020 entry, which should be in row 0 when
  // the drawer opens again.
  const std::string second = table.cellForRowAtIndexPath(ui::IndexPath(0, 1))->detailTextLabel()->text();

  // A move stores the order: the next opening shows it.
  list->tableViewMoveRowAtIndexPath(table, ui::IndexPath(0, 1), ui::IndexPath(0, 0));
  top->setBookmarkOpened(false, true);
  ASSERT_TRUE(runScript("wait 0.5; tap \"マイデータ\"; wait 0.5"));
  EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath(0, 0))->detailTextLabel()->text(), second);

  // Reopening the first saved timetable shows its stored reply and sends nothing.
  ASSERT_TRUE(runScript(tapRow(table, 0, 0) + "; wait 0.5"));
  // Choosing an entry closes the drawer and pushes the result screen on the same navigation stack.
  EXPECT_FALSE(top->isOpened());
  auto* shown = dynamic_cast<VTTimetableResultListViewController*>(top->navigationController()->topViewController());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->params()["D"].string(), "10020") << "the entry moved to the top";
  EXPECT_TRUE(shown->result()["trainDoc"].isPresent());
  EXPECT_EQ(gateway.requestCount("300"), requests);
  // The entry's station also becomes the search station of the top screen: SF 20001 is 東京.
  EXPECT_EQ(top->searchStation()["name"].string(), "東京");

  // Deleting the saved entries brings the placeholder back.
  top->navigationController()->popViewController(false);
  ASSERT_TRUE(runScript("wait 0.5; tap \"マイデータ\"; wait 0.5"));
  for (int i = 0; i < 2; ++i) {
    // Row 0 is deleted twice, because the second entry moves up once the first is gone.
    list->tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(0, 0));
  }
  ASSERT_TRUE(runScript("wait 0.5"));
  EXPECT_TRUE(VTMyDataManager::sharedManager().timetableResultBookmarkArray().empty());
  // An empty saved section still has one row, which holds the placeholder, so this index path
  // stays valid.
  EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath(0, 0))->textLabel().text(), "保存されていません");
}

}  // namespace
