/*
 * Drives the notification scheduler on a virtual clock, from scheduling through storage to
 * delivery, banner or cancellation. Tests schedule notifications made by alarm(), then advance the
 * main loop, which moves the clock and fires what has come due. The pending list lives in a
 * folder, so opening another scheduler on the same folder stands for a restart of the app. The
 * user's permission, the clock and the device zone are shared by the whole process and are set
 * again around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Services/LocalNotification.h"

namespace {

using svc::LocalNotification;
using svc::NotificationScheduler;

// 2026-03-01 10:00 in Tokyo.
const base::Date kStart(1'772'326'800);

// Builds the usual notification, due the given seconds after the start time; a negative value lies
// in the past. It has a time zone, so its date is a wall-clock time rather than a fixed instant.
LocalNotification alarm(double inSeconds, const std::string& body) {
  LocalNotification n;
  n.setFireDate(kStart.addingSeconds(inSeconds));
  n.setTimeZone(base::TimeZone::deviceId());
  n.setAlertBody(body);
  n.setAlertAction("起動");
  // A negative number clears the icon's badge when the notification is shown.
  n.setApplicationIconBadgeNumber(-1);
  n.setSoundName(svc::kLocalNotificationDefaultSoundName);
  n.setUserInfo(base::Value::dictionary({{"key", "TRANSIT_ALARM"}}));
  return n;
}

class LocalNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(kStart);
    // One test withdraws the permission, and as a static setting that would carry over to the
    // next.
    NotificationScheduler::setUserAllowsNotifications(true);
    folder_ = base::Paths::library() + "/Notifications";
    // Without this the scheduler would load notifications left by an earlier test.
    base::files::removeAll(folder_);
  }
  void TearDown() override {
    base::RunLoop::main().reset();
    base::TimeZone::setDeviceId("");
  }
  std::unique_ptr<NotificationScheduler> open() { return std::make_unique<NotificationScheduler>(folder_); }
  std::string folder_;
};

TEST_F(LocalNotificationTest, ScheduledSurvivesRestartAndFiresToTheRunningApp) {
  {
    auto s = open();
    s->registerUserNotificationSettings(svc::kUserNotificationTypeAlert | svc::kUserNotificationTypeBadge |
                                        svc::kUserNotificationTypeSound);
    s->scheduleLocalNotification(alarm(600, "東京を出発\n10:10発 JR山手線"));
    s->scheduleLocalNotification(alarm(1200, "新宿に到着\n10:20着"));
    ASSERT_EQ(s->scheduledLocalNotifications().size(), 2u);
  }
  // The app is restarted: a new scheduler reads the stored list.
  auto s = open();
  std::vector<LocalNotification> received;
  s->setDeliveryHandler([&](const LocalNotification& n) { received.push_back(n); });
  auto stored = s->scheduledLocalNotifications();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].alertBody(), "東京を出発\n10:10発 JR山手線");
  EXPECT_EQ(stored[0].userInfo()["key"].string(), "TRANSIT_ALARM");
  EXPECT_EQ(stored[0].alertAction(), "起動");
  EXPECT_EQ(stored[0].applicationIconBadgeNumber(), -1);
  // 7 is the alert, badge and sound bits together. The new scheduler did not register them, so
  // they came from storage.
  EXPECT_EQ(s->currentUserNotificationSettings(), 7u);

  // One second short of the first fire date, to show that nothing fires early.
  base::RunLoop::main().advance(599);
  EXPECT_TRUE(received.empty());
  base::RunLoop::main().advance(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].alertBody(), "東京を出発\n10:10発 JR山手線");
  EXPECT_EQ(base::Date::now(), kStart.addingSeconds(600));
  // A delivered notification is no longer pending, also after a restart.
  s.reset();
  s = open();
  EXPECT_EQ(s->scheduledLocalNotifications().size(), 1u);
}

TEST_F(LocalNotificationTest, CancelByUserInfoLeavesOthers) {
  auto s = open();
  s->scheduleLocalNotification(alarm(60, "a"));
  // Same fire date as "a", so cancelling "a" must not go by the date alone.
  LocalNotification other = alarm(60, "other");
  other.setUserInfo(base::Value::dictionary({{"key", "SOMETHING_ELSE"}}));
  s->scheduleLocalNotification(other);
  s->scheduleLocalNotification(alarm(120, "b"));
  // Entries are cancelled while the returned list is walked, so this relies on that list not
  // changing with the scheduler's own.
  for (const auto& n : s->scheduledLocalNotifications())
    if (n.userInfo()["key"].string() == "TRANSIT_ALARM") s->cancelLocalNotification(n);
  int fired = 0;
  s->setDeliveryHandler([&](const LocalNotification& n) {
    ++fired;
    EXPECT_EQ(n.alertBody(), "other");
  });
  // Passes both 60 and 120 seconds, so a cancelled "a" or "b" that still had a timer would be
  // counted.
  base::RunLoop::main().advance(200);
  EXPECT_EQ(fired, 1);

  s->scheduleLocalNotification(alarm(300, "c"));
  s->cancelAllLocalNotifications();
  base::RunLoop::main().advance(400);
  EXPECT_EQ(fired, 1);
  // Opened while the first scheduler still exists, which shows that the cancellation was stored at
  // once and not on destruction.
  EXPECT_TRUE(open()->scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationTest, BackgroundShowsBannerWhoseTapLaunchesWithIt) {
  auto s = open();
  s->registerUserNotificationSettings(svc::kUserNotificationTypeAlert | svc::kUserNotificationTypeBadge);
  // Starts above zero so that the clearing by the notification can be seen.
  s->setApplicationIconBadgeNumber(3);
  // In the background a due notification goes to the banner presenter and not to the delivery
  // handler.
  s->setApplicationState(NotificationScheduler::ApplicationState::Background);
  int delivered = 0;
  std::vector<LocalNotification> banners;
  s->setDeliveryHandler([&](const LocalNotification&) { ++delivered; });
  s->setBannerPresenter([&](const LocalNotification& n) { banners.push_back(n); });
  s->scheduleLocalNotification(alarm(30, "品川で乗換\n10:30着 次は京急本線"));
  base::RunLoop::main().advance(30);
  EXPECT_EQ(delivered, 0);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(s->applicationIconBadgeNumber(), 0) << "a negative badge number clears the badge";

  // Follows a tap on the banner: the notification is packed into launch options and read back with
  // body and user info intact. Options without one, as in an ordinary launch, give nothing.
  auto options = NotificationScheduler::launchOptionsFor(banners[0]);
  auto launched = NotificationScheduler::notificationFromLaunchOptions(options);
  ASSERT_TRUE(launched);
  EXPECT_EQ(launched->alertBody(), "品川で乗換\n10:30着 次は京急本線");
  EXPECT_EQ(launched->userInfo()["key"].string(), "TRANSIT_ALARM");
  EXPECT_FALSE(NotificationScheduler::notificationFromLaunchOptions(base::Value::dictionary()));
}

TEST_F(LocalNotificationTest, RefusedUserDropsNotifications) {
  NotificationScheduler::setUserAllowsNotifications(false);
  auto s = open();
  s->registerUserNotificationSettings(svc::kUserNotificationTypeAlert);
  EXPECT_EQ(s->currentUserNotificationSettings(), 0u);
  s->scheduleLocalNotification(alarm(60, "a"));
  EXPECT_TRUE(s->scheduledLocalNotifications().empty());
}

TEST_F(LocalNotificationTest, DueOrPastFireDatesFireAtOnce) {
  auto s = open();
  std::vector<std::string> got;
  s->setDeliveryHandler([&](const LocalNotification& n) { got.push_back(n.alertBody()); });
  s->scheduleLocalNotification(alarm(-5, "past"));
  s->scheduleLocalNotification(alarm(0, "now"));
  // A notification without a fire date counts as due now.
  LocalNotification noDate;
  noDate.setAlertBody("no date");
  s->scheduleLocalNotification(noDate);
  EXPECT_TRUE(got.empty()) << "never inside the scheduling call";
  // Advancing by zero runs what is already due without moving the clock.
  base::RunLoop::main().advance(0);
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(LocalNotificationTest, WallClockFollowsTheDeviceZoneAbsoluteDoesNot) {
  auto s = open();
  std::vector<std::string> got;
  s->setDeliveryHandler([&](const LocalNotification& n) { got.push_back(n.alertBody()); });
  s->scheduleLocalNotification(alarm(3600, "wall clock"));  // 11:00 Tokyo
  LocalNotification absolute = alarm(3600, "absolute");
  // Without a time zone the fire date is a fixed instant and stays put when the device zone
  // changes.
  absolute.setTimeZone(std::nullopt);
  s->scheduleLocalNotification(absolute);
  // The traveller flies to Bangkok (two hours behind): 11:00 there is
  // three hours from now.
  base::TimeZone::setDeviceId("Asia/Bangkok");
  // Called after the zone has changed, so that the wall-clock fire date is worked out in the new
  // one.
  s->timeZoneDidChange();
  // 11:00 in Tokyo is 09:00 in Bangkok, so only the absolute one is due after the first hour. The
  // wall-clock one waits for 11:00 in Bangkok, 3600 + 7200 seconds from the start.
  base::RunLoop::main().advance(3600);
  EXPECT_EQ(got, std::vector<std::string>{"absolute"});
  base::RunLoop::main().advance(2 * 3600);
  EXPECT_EQ(got, (std::vector<std::string>{"absolute", "wall clock"}));
}

TEST_F(LocalNotificationTest, CorruptStoreStartsEmpty) {
  base::files::createDirectories(folder_);
  base::files::writeAtomically(folder_ + "/Scheduled.archive", "not an archive");
  auto s = open();
  EXPECT_TRUE(s->scheduledLocalNotifications().empty());
  s->scheduleLocalNotification(alarm(10, "x"));
  // A second scheduler can read the entry, so saving replaced the unreadable archive with a good
  // one.
  EXPECT_EQ(open()->scheduledLocalNotifications().size(), 1u);
}

}  // namespace
