// The simulator's application session and device: background and foreground
// reach both the application object and the notification scheduler, a banner
// tap brings the suspended instance back with the notification (an ended one
// is launched anew with it), and what a relaunch must keep or drop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Services/LocalNotification.h"
#include "Sim/AppSession.h"
#include "Sim/UiDevice.h"
#include "UI/Application.h"
#include "UI/Window.h"

namespace {

// A shared manager of the app's process.
struct ProcessState {
  // The instance is held by base::sharedManager, not by a static local here, so a relaunch can
  // drop it; the next call then runs the lambda again and value starts over at 0.
  static ProcessState& sharedManager() {
    return base::sharedManager<ProcessState>([] { return new ProcessState(); });
  }
  int value = 0;
};

using Scheduler = svc::NotificationScheduler;

// Each instance records what the platform told it, in a log shared by all.
class RecordingDelegate : public ui::ApplicationDelegate {
 public:
  // Keeps a reference to the fixture's log, which must therefore outlive each delegate; the window
  // is made here but shown only once the launch callback runs.
  RecordingDelegate(int id, std::vector<std::string>& log) : id_(id), log_(log) {
    window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  }
  bool didFinishLaunchingWithOptions(ui::Application&, const base::Value& options) override {
    launchOptions = options.clone();
    window_->makeKeyAndVisible();
    note("launch");
    return true;
  }
  void applicationDidBecomeActive(ui::Application&) override { note("active"); }
  void applicationWillResignActive(ui::Application&) override { note("resign"); }
  void applicationDidEnterBackground(ui::Application&) override { note("background"); }
  void applicationWillEnterForeground(ui::Application&) override { note("foreground"); }
  void applicationWillTerminate(ui::Application&) override { note("terminate"); }
  void didReceiveLocalNotification(ui::Application&, const base::Value& n) override {
    note("notification " + n["alertBody"].text());
  }
  ui::Window* window() const override { return window_.get(); }

  base::Value launchOptions;

 private:
  // The id in front tells the instances apart in the one log: the second instance's launch reads
  // "2 launch".
  void note(const std::string& what) { log_.push_back(std::to_string(id_) + " " + what); }
  int id_;
  std::vector<std::string>& log_;
  std::shared_ptr<ui::Window> window_;
};

class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts the virtual clock at the present time; from here on time moves by wait(), so a 30
    // second notification costs no real time.
    base::useVirtualClock(base::RealClock().now());
    // The application object is shared by all tests, so what an earlier one left in it has to go
    // before a session launches.
    ui::Application::shared().reset();
  }
  void TearDown() override { base::RunLoop::main().reset(); }

  // The cast holds because the factory given to session makes nothing but RecordingDelegates; call
  // it only after a launch, since the pointer is dereferenced unchecked.
  RecordingDelegate& current() { return *static_cast<RecordingDelegate*>(session.delegate()); }
  // Work already queued runs before time moves, and what the timers queue runs before the caller
  // checks anything.
  void wait(double seconds) {
    base::RunLoop::main().drain();
    base::RunLoop::main().advance(seconds);
    base::RunLoop::main().drain();
  }

  // Declared before session because its factory uses log and made: members are destroyed in
  // reverse, so the session goes before the log its delegates write to.
  std::vector<std::string> log;
  int made = 0;
  sim::AppSession session{[this] { return std::make_shared<RecordingDelegate>(++made, log); }};
};

TEST_F(SessionFixture, BackgroundAndForegroundReachTheAppAndTheScheduler) {
  session.launch();
  sim::UiDevice device(&session);
  // Kept to show by identity that the foreground brings back the very same view and not a rebuilt
  // one.
  ui::View* appScreen = device.screenView();
  ASSERT_NE(appScreen, nullptr);

  device.enterBackground();
  EXPECT_EQ(Scheduler::sharedManager().applicationState(), Scheduler::ApplicationState::Background);
  EXPECT_NE(device.screenView(), appScreen);  // the home screen
  device.enterForeground();
  EXPECT_EQ(Scheduler::sharedManager().applicationState(), Scheduler::ApplicationState::Active);
  EXPECT_EQ(device.screenView(), appScreen);
  EXPECT_EQ(log, (std::vector<std::string>{"1 launch", "1 active", "1 resign", "1 background", "1 foreground",
                                           "1 active"}));
}

TEST_F(SessionFixture, BannerTapResumesTheSuspendedAppAndRelaunchesAnEndedOne) {
  session.launch();
  sim::UiDevice device(&session);
  base::UserDefaults::standard().set("kept", base::Value("stored"));
  EXPECT_FALSE(device.tapBanner());  // no banner in the foreground

  // Two markers with different lifetimes: this value lives as long as the process, while the
  // default stored above has to survive a relaunch.
  ProcessState::sharedManager().value = 5;
  device.scheduleNotification(30, "乗換の時刻です", "TRANSIT_ALARM");
  device.enterBackground();
  wait(29);
  EXPECT_FALSE(device.hasBanner());
  wait(2);
  ASSERT_TRUE(device.hasBanner());
  EXPECT_EQ(device.homeScreen().banner()->alertBody(), "乗換の時刻です");

  // Suspended: the same instance comes back and hears of the notification
  // before it becomes active, as on the device.
  log.clear();
  ASSERT_TRUE(device.tapBanner());
  EXPECT_EQ(log, (std::vector<std::string>{"1 foreground", "1 notification 乗換の時刻です", "1 active"}));
  EXPECT_EQ(session.launchCount(), 1);
  EXPECT_EQ(ProcessState::sharedManager().value, 5) << "the process goes on";
  EXPECT_FALSE(device.isInBackground());
  EXPECT_FALSE(device.hasBanner());
  EXPECT_EQ(device.screenView(), current().window());
  EXPECT_EQ(Scheduler::sharedManager().applicationState(), Scheduler::ApplicationState::Active);

  // Ended: a fresh instance is launched with the notification.
  device.scheduleNotification(30, "次の乗換", "TRANSIT_ALARM");
  device.enterBackground();
  // Ended before the 30 seconds are up, so the notification has to outlive the instance it was
  // scheduled under.
  session.terminate();
  wait(31);
  ASSERT_TRUE(device.hasBanner());
  log.clear();
  ASSERT_TRUE(device.tapBanner());
  // No foreground or notification entry for the new instance: it gets the notification through its
  // launch options, read below.
  EXPECT_EQ(log, (std::vector<std::string>{"2 launch", "2 active"}));
  EXPECT_EQ(session.launchCount(), 2);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(ProcessState::sharedManager().value, 0) << "the old process's shared managers are gone";
  auto n = Scheduler::notificationFromLaunchOptions(current().launchOptions);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->alertBody(), "次の乗換");
  EXPECT_FALSE(device.isInBackground());
  EXPECT_EQ(device.screenView(), current().window());
  EXPECT_EQ(base::UserDefaults::standard().string("kept"), "stored");

  // Notifications now reach the new instance.
  log.clear();
  // Fired while the app is active, it goes straight to the delegate; the single entry also shows
  // that instance 1 no longer hears of it.
  device.scheduleNotification(1, "next", "");
  wait(2);
  EXPECT_EQ(log, (std::vector<std::string>{"2 notification next"}));
}

TEST_F(SessionFixture, BannerLeavesAfterItsTimeOrWhenTheAppComesBack) {
  session.launch();
  sim::UiDevice device(&session);
  device.enterBackground();
  device.scheduleNotification(0, "first", "");
  wait(sim::HomeScreen::kBannerSeconds - 1);
  EXPECT_TRUE(device.hasBanner());
  // A newer notification replaces the banner and is shown its full time.
  device.scheduleNotification(0, "second", "");
  // After this wait the first banner would be 2 * kBannerSeconds - 2 seconds old, the second
  // kBannerSeconds - 1; adding 1.5 below takes the second half a second past its end.
  wait(sim::HomeScreen::kBannerSeconds - 1);
  ASSERT_TRUE(device.hasBanner());
  EXPECT_EQ(device.homeScreen().banner()->alertBody(), "second");
  wait(1.5);
  EXPECT_FALSE(device.hasBanner());
  EXPECT_FALSE(device.tapBanner());

  device.scheduleNotification(0, "third", "");
  wait(0.1);
  EXPECT_TRUE(device.hasBanner());
  // Only 0.1 seconds into its time, so it is the return of the app that removes this banner, not
  // its timer.
  device.enterForeground();
  EXPECT_FALSE(device.hasBanner());
  EXPECT_EQ(session.launchCount(), 1);
}

TEST_F(SessionFixture, ATouchOnTheBannerTapsItAndOneElsewhereDoesNothing) {
  session.launch();
  sim::UiDevice device(&session);
  device.enterBackground();
  device.scheduleNotification(0, "alarm", "");
  wait(0.1);
  device.touchBegan({160, 400});
  device.touchEnded({160, 400});
  EXPECT_TRUE(device.hasBanner());
  const ui::Point onBanner = device.homeScreen().bannerFrame().center();
  // Drops the launch and background entries, leaving just what the tap causes.
  log.clear();
  device.touchBegan(onBanner);
  device.touchEnded(onBanner);
  EXPECT_EQ(log, (std::vector<std::string>{"1 foreground", "1 notification alarm", "1 active"}));
}

}  // namespace
