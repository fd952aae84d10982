// The application under the simulator with notifications: a transfer alarm
// that comes due in the background shows as a banner on the home screen, a
// tap on it brings the suspended app back into the alarm's route (another
// notification leaves the user where they were), one that comes due
// while the app is in front goes to the app without a banner, and the icon
// badge shows on the home screen. The two pictures go to $VT_SCREENSHOT_DIR
// when set (docs/screenshots), else a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "Base/Calendar.h"
#include "Render/Renderer.h"
#include "ShellSupport.h"
#include "Sim/AppSession.h"
#include "Sim/ScriptRunner.h"
#include "Sim/Simulator.h"
#include "Sim/UiDevice.h"
#include "RouteSearch/VTTransitNotficationController.h"
#include "UI/Label.h"
#include "UI/TextFit.h"
#include "View/ScreenImage.h"

namespace {

using Scheduler = svc::NotificationScheduler;

class SimNotification : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    sim::installRenderer();
    ScreenImage::setSnapshotter([](ui::View& v, double s) { return render::Renderer::snapshot(v, s); });
    const char* dir = std::getenv("VT_SCREENSHOT_DIR");
    folder = dir && *dir ? dir : base::Paths::join(base::Paths::tmp(), "shots");
    ui::Application::shared().reset();
    session.launch();
    base::RunLoop::main().drain();
    device = std::make_unique<sim::UiDevice>(&session);
  }
  void TearDown() override {
    device.reset();
    session.terminate();
    ShellTest::TearDown();
  }

  VTAppDelegate& current() { return *static_cast<VTAppDelegate*>(session.delegate()); }
  bool run(const std::string& script, std::string* error = nullptr) {
    auto runner = sim::ScriptRunner::headless(
        *device, [this](const std::string& path) { return sim::writeScreenshot(*device, path); });
    return runner.run(sim::parseScript(script), error);
  }
  std::string shot(const std::string& name) { return base::Paths::join(folder, name); }
  // The texts of the labels on screen.
  std::vector<std::string> visibleTexts() {
    std::vector<std::string> out;
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
      if (v.isHidden()) return;
      if (auto* l = dynamic_cast<ui::Label*>(&v)) out.push_back(l->text());
      for (const auto& s : v.subviews()) walk(*s);
    };
    walk(*device->screenView());
    return out;
  }
  bool shows(const std::string& text) {
    auto texts = visibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::string folder;
  sim::AppSession session{[] { return std::make_shared<VTAppDelegate>(); }};
  std::unique_ptr<sim::UiDevice> device;
};

TEST_F(SimNotification, AlarmBannerTapBringsTheAppBackIntoTheAlarmRoute) {
  writeArchive(VTTransitViewController::kAlarmResultFile, "alarm");
  current().TopAndSelect(2);
  std::string error;
  ASSERT_TRUE(run("notify 120 \"乗換の時刻です（新宿駅）\" TRANSIT_ALARM\nbackground\nwait 119", &error)) << error;
  EXPECT_FALSE(device->hasBanner());
  ASSERT_TRUE(run("wait 2\nscreenshot " + shot("notification-banner.png"), &error)) << error;
  ASSERT_TRUE(device->hasBanner());
  EXPECT_TRUE(shows("乗換の時刻です（新宿駅）"));
  EXPECT_TRUE(shows("VeloraTransit"));
  EXPECT_TRUE(shownTransitResult(current()).isAbsent());

  VTAppDelegate* before = &current();
  ASSERT_TRUE(run("tap banner\nwait 0.5\nscreenshot " + shot("notification-launch.png"), &error)) << error;
  // The suspended app came back in its process, not launched anew.
  EXPECT_EQ(session.launchCount(), 1);
  EXPECT_EQ(&current(), before);
  EXPECT_FALSE(device->isInBackground());
  EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Active);
  VTAppDelegate& d = current();
  EXPECT_TRUE(d.isResumeStart());
  EXPECT_EQ(d.tabViewController()->selectedIndex(), 0);
  EXPECT_EQ(shownTransitResult(d)["tag"].string(), "alarm");
  EXPECT_EQ(device->screenView(), d.window());
}

TEST_F(SimNotification, OtherBannerTapBringsTheAppBackWhereTheUserWas) {
  current().TopAndSelect(3);
  std::string error;
  ASSERT_TRUE(run("notify 10 \"お知らせ\" OTHER\nbackground\nwait 11\ntap banner\nwait 0.5", &error)) << error;
  EXPECT_EQ(session.launchCount(), 1);
  EXPECT_EQ(current().tabViewController()->selectedIndex(), 3);
  EXPECT_TRUE(shownTransitResult(current()).isAbsent());
}

TEST_F(SimNotification, AlarmWhileInFrontGoesToTheAppWithoutBanner) {
  writeArchive(VTTransitViewController::kAlarmResultFile, "alarm");
  std::string error;
  ASSERT_TRUE(run("notify 5 \"乗換の時刻です\" TRANSIT_ALARM\nwait 6", &error)) << error;
  EXPECT_EQ(shownTransitResult(current())["tag"].string(), "alarm");
  EXPECT_FALSE(device->hasBanner());
  EXPECT_EQ(session.launchCount(), 1);
  // Nothing to tap: the command fails and says why.
  EXPECT_FALSE(run("tap banner", &error));
  EXPECT_NE(error.find("no notification banner"), std::string::npos) << error;
}

TEST_F(SimNotification, BadgeOfAFiredNotificationShowsOnTheHomeScreen) {
  std::string error;
  ASSERT_TRUE(run("background", &error)) << error;
  EXPECT_FALSE(shows("3"));
  svc::LocalNotification n;
  n.setFireDate(base::Date::now().addingSeconds(10));
  n.setAlertBody("乗換の時刻です");
  n.setApplicationIconBadgeNumber(3);
  Scheduler::sharedManager().scheduleLocalNotification(n);
  ASSERT_TRUE(run("wait 11", &error)) << error;
  EXPECT_TRUE(shows("3"));
  // Cleared by the app, it leaves the icon.
  Scheduler::sharedManager().setApplicationIconBadgeNumber(0);
  EXPECT_FALSE(shows("0"));
  EXPECT_FALSE(shows("3"));
}

// The developer's screen of the route-search input: each button sets the
// icon badge to the seconds on it and sends the departure notice that many
// seconds later, whose badge of -1 takes the badge away when it comes.
TEST_F(SimNotification, TheDeveloperScreenSetsTheBadgeAndSendsTheDepartureNoticeAfterItsSeconds) {
  // Past the first-run guide, as a user who has started the app before.
  ASSERT_TRUE(run("wait 0.6"));
  if (ui::ViewController* guide = current().tabViewController()->presentedViewController()) {
    guide->dismissViewController(false);
    base::RunLoop::main().drain();
  }
  VTTransitTopViewController* input = current().transitViewController()->topViewController();
  ASSERT_NE(input, nullptr);
  input->pushTestNotification();
  std::string error;
  ASSERT_TRUE(run("wait 0.6\nscreenshot " + shot("notification-test.png"), &error)) << error;
  auto* screen = dynamic_cast<VTTransitNotficationController*>(current().tabViewController()->presentedViewController());
  ASSERT_NE(screen, nullptr);
  for (const char* text : {"通知テスト", "閉じる", "通知までの秒数", "5", "10", "30", "60"}) EXPECT_TRUE(shows(text)) << text;
  // Whole in the installed faces.
  for (const ui::TextFitIssue& issue : ui::checkTextFit(*current().window())) ADD_FAILURE() << ui::describe(issue);

  ASSERT_TRUE(run("tap \"10\"", &error)) << error;
  Scheduler& scheduler = Scheduler::sharedManager();
  EXPECT_EQ(scheduler.applicationIconBadgeNumber(), 10);
  const auto pending = scheduler.scheduledLocalNotifications();
  ASSERT_EQ(pending.size(), 1u);
  const svc::LocalNotification& n = pending[0];
  EXPECT_EQ(n.alertBody(), "まもなく出発の時間です。");
  EXPECT_EQ(n.alertAction(), "起動");
  EXPECT_TRUE(n.hasAction());
  EXPECT_EQ(n.applicationIconBadgeNumber(), -1);
  EXPECT_EQ(n.soundName(), svc::kLocalNotificationDefaultSoundName);
  EXPECT_EQ(n.timeZone(), base::TimeZone::deviceId());
  ASSERT_TRUE(n.fireDate());
  EXPECT_DOUBLE_EQ(n.fireDate()->timeIntervalSince(base::Date::now()), 10);

  // On the home screen the badge reads 10 until the notice comes.
  // (A notice in the device's zone keeps its wall-clock time to the second.)
  ASSERT_TRUE(run("background\nwait 8.9\nscreenshot " + shot("notification-test-badge.png"), &error)) << error;
  EXPECT_TRUE(shows("10"));
  EXPECT_FALSE(device->hasBanner());
  ASSERT_TRUE(run("wait 1.2\nscreenshot " + shot("notification-test-banner.png"), &error)) << error;
  ASSERT_TRUE(device->hasBanner());
  EXPECT_TRUE(shows("まもなく出発の時間です。"));
  EXPECT_FALSE(shows("10"));
  EXPECT_EQ(scheduler.applicationIconBadgeNumber(), 0);

  // Back in the app the screen is still up; its close button takes it away.
  ASSERT_TRUE(run("tap banner\nwait 0.5", &error)) << error;
  ASSERT_EQ(current().tabViewController()->presentedViewController(), screen);
  ASSERT_TRUE(run("tap \"閉じる\"\nwait 0.6", &error)) << error;
  EXPECT_EQ(current().tabViewController()->presentedViewController(), nullptr);
}

}  // namespace
