// Transfer alarms end to end: set on a route result from its toolbar, they
// ring in the background as banners on the device's clock, a tap reopens the
// route; the settings' list cancels them; a route whose alarms can no longer
// ring says so. Pictures of the screen go to $VT_SCREENSHOT_DIR when set
// (docs/screenshots), else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/Archive.h"
#include "Base/Calendar.h"
#include "Common/AddFormatter.h"
#include "Model/VTTransitAlarmPoint.h"
#include "Model/VTTransitResultArchive.h"
#include "Reminder/VTAlarmTableViewCell.h"
#include "Reminder/VTTransitAlarmManager.h"
#include "Reminder/VTTransitAlarmNotification.h"
#include "Personal/VTSettingEtcViewController.h"
#include "Reminder/VTTransitAlarmViewController.h"
#include "Render/Renderer.h"
#include "RouteResultSupport.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "View/ScreenImage.h"

namespace {

using Scheduler = svc::NotificationScheduler;
using Point = VTTransitAlarmPoint;

class TransitAlarmFlow : public RouteResult {
 protected:
  void SetUp() override {
    RouteResult::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    // Half an hour before the searched 8:00 departures of 2 June 2025.
    base::useVirtualClock(base::calendar::dateFrom(2025, 6, 2, 7, 30, 0, "Asia/Tokyo"));
    // The device's scheduler outlives the app: start it empty and allowed.
    Scheduler::setUserAllowsNotifications(true);
    Scheduler::sharedManager().cancelAllLocalNotifications();
  }
  void TearDown() override {
    device.reset();
    Scheduler::sharedManager().cancelAllLocalNotifications();
    Scheduler::setUserAllowsNotifications(true);
    RouteResult::TearDown();
  }

  bool run(const std::string& script) {
    if (!device) device = std::make_unique<sim::UiDevice>();
    auto runner = sim::ScriptRunner::headless(
        *device, [this](const std::string& path) { return sim::writeScreenshot(*device, path); });
    std::string error;
    const bool ok = runner.run(sim::parseScript(script), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  std::string shot(const std::string& name) { return base::Paths::join(folder, name); }

  static std::vector<svc::LocalNotification> alarms() {
    std::vector<svc::LocalNotification> out;
    for (auto& n : Scheduler::sharedManager().scheduledLocalNotifications()) {
      if (VTTransitAlarmNotification::isTransitAlarm(n.toValue())) out.push_back(n);
    }
    return out;
  }
  static void tapView(ui::View& v) {
    ui::EventDriver().tap(v.convertPoint(ui::Point(v.bounds().width() / 2, v.bounds().height() / 2), nullptr));
    base::RunLoop::main().advance(0.6);
  }
  VTTransitAlarmViewController* openAlarms(VTTransitResultController& screen) {
    tapView(*screen.toolBarButton(VTTransitResultController::kTagAlarm));
    return dynamic_cast<VTTransitAlarmViewController*>(presented());
  }
  // The texts of a row's four labels.
  static std::vector<std::string> rowTexts(VTTransitAlarmViewController& alarm, int row) {
    alarm.tableView()->layoutIfNeeded();
    auto* cell = dynamic_cast<VTAlarmTableViewCell*>(alarm.tableView()->cellForRowAtIndexPath(ui::IndexPath(0, row)).get());
    if (!cell) return {};
    std::vector<std::string> out;
    for (int tag = 1; tag <= 4; ++tag) out.push_back(cell->label(static_cast<VTAlarmTableViewCell::Tag>(tag))->text());
    return out;
  }

  std::string folder;
  std::unique_ptr<sim::UiDevice> device;
};

TEST_F(TransitAlarmFlow, AlarmsSetOnAResultRingInTheBackgroundAndReopenTheRoute) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  const base::Value route = screen->currentRouteDictionary().clone();
  const base::Value result = screen->result().clone();
  VTTransitAlarmViewController* alarm = openAlarms(*screen);
  ASSERT_NE(alarm, nullptr);
  const base::Value points = alarm->norikaeAlarmArray().clone();
  ASSERT_GE(points.size(), 2u);
  const std::size_t last = points.size() - 1;
  // The rows: the departure rings 10 minutes before, the rest 1 minute before.
  const auto first = rowTexts(*alarm, 0);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0], "出発");
  EXPECT_EQ(first[1], Point(points[0]).stationName());
  EXPECT_EQ(first[2], AddFormatter::stringWithFormat(*Point(points[0]).departureTime(), "HH:mm") + " 発");
  EXPECT_EQ(first[3], "10分前");
  const auto arrival = rowTexts(*alarm, static_cast<int>(last));
  EXPECT_EQ(arrival[0], "到着");
  EXPECT_EQ(arrival[3], "1分前");
  EXPECT_EQ(alarm->barButton()->title(), "設定");
  EXPECT_TRUE(alarm->barButton()->isEnabled());
  EXPECT_TRUE(run("screenshot " + shot("transit-alarm.png")));

  // Set: the toast, one alarm per point, the route archived, the screen gone.
  ASSERT_TRUE(run("tap \"設定\"; wait 0.6"));
  EXPECT_EQ(toast(), "アラームをセットしました");
  EXPECT_EQ(presented(), nullptr);
  EXPECT_EQ(alarms().size(), points.size());
  const base::Value archive =
      base::archive::readFile(base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kAlarmResultFile));
  const VTTransitResultArchive stored(archive);
  EXPECT_EQ(stored.result(), result);
  EXPECT_EQ(stored.params(), screen->params());
  EXPECT_EQ(stored.condition(), screen->stData());
  EXPECT_EQ(stored.routeId(), 0);

  // In the background the first alarm comes as a banner ten minutes before the departure.
  const base::Date firstAlarm = Point(points[0]).departureTime()->addingSeconds(-600);
  const double untilFirst = firstAlarm.timeIntervalSince(base::clock().now());
  ASSERT_GT(untilFirst, 2);
  ASSERT_TRUE(run("background; wait " + std::to_string(untilFirst - 1)));
  EXPECT_FALSE(device->hasBanner());
  ASSERT_TRUE(run("wait 1.5"));
  ASSERT_TRUE(device->hasBanner());
  EXPECT_EQ(device->homeScreen().banner()->alertBody(), VTTransitAlarmManager::alertBody(points[0], 0, points.size()));
  EXPECT_EQ(alarms().size(), points.size() - 1);
  EXPECT_TRUE(run("screenshot " + shot("transit-alarm-banner.png")));

  // A tap brings the app back into the route of the alarm.
  ASSERT_TRUE(run("tap banner; wait 1"));
  EXPECT_EQ(app->tabViewController()->selectedIndex(), 0);
  EXPECT_EQ(shownTransitResult(*app), result);
  VTTransitResultController* reopened = top();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->currentRouteDictionary(), route);
}

TEST_F(TransitAlarmFlow, TheSettingsListShowsAndCancelsTheRegisteredAlarms) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  VTTransitAlarmViewController* alarm = openAlarms(*screen);
  ASSERT_NE(alarm, nullptr);
  const base::Value points = alarm->norikaeAlarmArray().clone();
  ASSERT_TRUE(run("tap \"設定\"; wait 0.6"));
  ASSERT_EQ(alarms().size(), points.size());

  // The list under the settings' bar, with the registered points.
  ASSERT_TRUE(run("tap 288 545; wait 0.5; tap \"その他の設定\"; wait 0.5; tap \"乗換アラーム\"; wait 0.6"));
  // The screen on top of the settings tab's stack.
  VTTransitAlarmViewController* list = nullptr;
  for (ui::ViewController* vc = app->tabViewController()->selectedViewController(); vc && !list;) {
    list = dynamic_cast<VTTransitAlarmViewController*>(vc);
    auto* nav = dynamic_cast<ui::NavigationController*>(vc);
    vc = nav ? nav->topViewController()
             : (vc->childViewControllers().empty() ? nullptr : vc->childViewControllers().back().get());
  }
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isListMode());
  EXPECT_EQ(list->norikaeAlarmArray().size(), points.size());
  EXPECT_EQ(list->barButton()->title(), "解除");
  EXPECT_TRUE(run("screenshot " + shot("transit-alarm-list.png")));

  // "いいえ" keeps them; "はい" cancels them and leaves the list.
  ASSERT_TRUE(run("tap \"解除\"; wait 0.5"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "アラームを解除しますか？");
  ASSERT_TRUE(run("tap \"いいえ\"; wait 0.5"));
  EXPECT_EQ(alarms().size(), points.size());
  ASSERT_TRUE(run("tap \"解除\"; wait 0.5; tap \"はい\"; wait 0.6"));
  EXPECT_TRUE(alarms().empty());
  EXPECT_EQ(toast(), "アラームを解除しました");
  EXPECT_FALSE(base::UserDefaults::standard().has("TRANSIT_ALARM"));

  // Opened again, the list says that none is set and goes back.
  ASSERT_TRUE(run("tap \"乗換アラーム\"; wait 0.6"));
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "登録されているアラームはありません。");
}

// With alarms registered, the settings' alarm list closed by its back button
// once it is in, then while it still slides in, then by cancelling the
// alarms: each time the other-settings page under it is shown whole again and
// its row is not lit.
TEST_F(TransitAlarmFlow, TheOtherSettingsPageIsWholeAndUnlitAfterTheAlarmListCloses) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(openAlarms(*screen), nullptr);
  ASSERT_TRUE(run("tap \"設定\"; wait 0.6"));
  ASSERT_FALSE(alarms().empty());
  ASSERT_TRUE(run("tap 288 545; wait 0.5; tap \"その他の設定\"; wait 0.6"));
  auto* settings = dynamic_cast<VTSettingsViewController*>(app->tabViewController()->selectedViewController());
  ASSERT_NE(settings, nullptr);
  ui::NavigationController* stack = settings->settingsNavigationController();
  ASSERT_NE(stack, nullptr);
  auto* page = dynamic_cast<VTSettingEtcViewController*>(stack->topViewController());
  ASSERT_NE(page, nullptr);
  for (const char* closing : {"wait 0.6; tap 30 43", "wait 0.1; tap 30 43",
                              "wait 0.6; tap \"解除\"; wait 0.5; tap \"はい\""}) {
    SCOPED_TRACE(closing);
    ASSERT_TRUE(run(std::string("tap \"乗換アラーム\"; ") + closing + "; wait 1"));
    EXPECT_EQ(stack->topViewController(), page);
    EXPECT_EQ(page->view()->superview(), stack->view());
    EXPECT_TRUE(page->isAppeared());
    EXPECT_FALSE(page->tableView()->indexPathForSelectedRow().has_value());
    auto cell = page->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
  }
}

TEST_F(TransitAlarmFlow, ARegisteredRouteOpensForCancellingAndAnotherAsksToOverwrite) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(openAlarms(*screen), nullptr);
  ASSERT_TRUE(run("tap \"設定\"; wait 0.6"));

  // The same route again: its lead times and "解除".
  VTTransitAlarmViewController* again = openAlarms(*screen);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isDelete());
  EXPECT_EQ(again->barButton()->title(), "解除");
  again->cancelButton();
  base::RunLoop::main().advance(0.6);

  // Another page's route asks to overwrite; "いいえ" shows the registered route.
  ASSERT_TRUE(run("drag 280 300 40 300 0.2; wait 1"));
  ASSERT_EQ(screen->pageControl()->currentPage(), 1);
  VTTransitAlarmViewController* other = openAlarms(*screen);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_EQ(ui::AlertView::topAlert()->message(), "乗換アラームがセットされています。\n新しいルートで上書きしますか？");
  const base::Value registered = VTTransitAlarmManager::sharedManager().getAlarm();
  ASSERT_TRUE(run("tap \"いいえ\"; wait 0.5"));
  EXPECT_TRUE(other->isDelete());
  EXPECT_EQ(other->norikaeAlarmArray(), registered);
  EXPECT_EQ(other->barButton()->title(), "解除");
}

TEST_F(TransitAlarmFlow, NothingThatCanRingIsNeverReportedAsSet) {
  VTTransitResultController* screen = search();
  ASSERT_NE(screen, nullptr);
  // The user refused notifications at launch.
  Scheduler::setUserAllowsNotifications(false);
  Scheduler::sharedManager().registerUserNotificationSettings(svc::kUserNotificationTypeAlert);
  ASSERT_NE(openAlarms(*screen), nullptr);
  ASSERT_TRUE(run("tap \"設定\"; wait 0.6"));
  EXPECT_NE(toast(), "アラームをセットしました");
  ASSERT_NE(ui::AlertView::topAlert(), nullptr);
  EXPECT_NE(ui::AlertView::topAlert()->message().find("通知が許可されていない"), std::string::npos);
  // The screen stays for the user; nothing was archived.
  EXPECT_NE(dynamic_cast<VTTransitAlarmViewController*>(presented()), nullptr);
  EXPECT_FALSE(base::files::exists(base::Paths::join(base::Paths::documents(), VTTransitResultArchive::kAlarmResultFile)));
}

}  // namespace
