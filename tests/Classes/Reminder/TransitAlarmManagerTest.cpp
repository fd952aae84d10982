// The transfer-alarm manager: fire times and bodies by position, what a
// cancel spares, the registered check's three states, and what setAlarm
// reports when nothing can ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/UserDefaults.h"
#include "Reminder/VTTransitAlarmManager.h"
#include "Reminder/VTTransitAlarmNotification.h"
#include "ReminderTestSupport.h"

namespace {

using rm::at;
using rm::point;
using Point = VTTransitAlarmPoint;

// Pending alarms of this manager, told apart from the scheduler's other notifications by
// isTransitAlarm on each one's value form, and put in order of ringing so that tests can index
// them. The sort dereferences each fire date, so a transit alarm without one must not be pending.
// Two alarms due at the same instant have no fixed order here.
std::vector<svc::LocalNotification> alarms() {
  std::vector<svc::LocalNotification> out;
  for (auto& n : svc::NotificationScheduler::sharedManager().scheduledLocalNotifications()) {
    if (VTTransitAlarmNotification::isTransitAlarm(n.toValue())) out.push_back(n);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return *a.fireDate() < *b.fireDate(); });
  return out;
}

// Departure 新宿 9:00, transfers at 東京 (9:14 in, 9:20 out) and 大手町
// (9:25 in, 9:27 out), arrival 日本橋 9:31; lead times as given.
base::Value fourPoints(const char* d, const char* t1, const char* t2, const char* a) {
  // point() takes the departure time before the arrival time, so a transfer reads at(9, 20), at(9,
  // 14). The first point has no arrival and the last no departure. A lead is minutes as text, and
  // "0" keeps its point silent.
  return base::Value::array({
      point(Point::kTypeDeparture, "新宿", at(9, 0), std::nullopt, "中央線", d),
      point(Point::kTypeTransfer, "東京", at(9, 20), at(9, 14), "丸ノ内線", t1),
      point(Point::kTypeTransfer, "大手町", at(9, 27), at(9, 25), "東西線", t2),
      point(Point::kTypeArrival, "日本橋", std::nullopt, at(9, 31), "", a),
  });
}

class TransitAlarmManagerTest : public rm::ReminderTest {
 protected:
  // The shared instance, not a fresh one: alarms set by one call are still there for the next call
  // within a test.
  VTTransitAlarmManager& manager() { return VTTransitAlarmManager::sharedManager(); }
};

TEST_F(TransitAlarmManagerTest, SchedulesEachRingingPointAtItsBaseTimeLessItsLead) {
  // The third lead is "0", so 大手町 is stored but not scheduled: three alarms from four points.
  const auto result = manager().setAlarm(fourPoints("10", "1", "0", "1"));
  EXPECT_EQ(result.scheduled, 3u);
  EXPECT_TRUE(result.permitted);
  const auto pending = alarms();
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(*pending[0].fireDate(), at(8, 50));
  EXPECT_EQ(pending[0].alertBody(), "新宿を出発\n09:00発 中央線");
  // A transfer counts back from its arrival, not from its departure: 9:14 less 1 minute is 9:13,
  // where the 9:20 departure would give 9:19.
  EXPECT_EQ(*pending[1].fireDate(), at(9, 13));
  EXPECT_EQ(pending[1].alertBody(), "東京で乗換\n09:14着 次は丸ノ内線");
  EXPECT_EQ(*pending[2].fireDate(), at(9, 30));
  EXPECT_EQ(pending[2].alertBody(), "日本橋に到着\n09:31着");
  for (const auto& n : pending) {
    EXPECT_EQ(n.alertAction(), "起動");
    EXPECT_TRUE(n.hasAction());
    EXPECT_EQ(n.applicationIconBadgeNumber(), -1);
    EXPECT_EQ(n.soundName(), svc::kLocalNotificationDefaultSoundName);
    // The whole dictionary is compared, so an additional entry in userInfo would fail here as well
    // as a changed key.
    EXPECT_EQ(n.userInfo(), base::Value::dictionary({{"key", "TRANSIT_ALARM"}}));
    EXPECT_TRUE(n.timeZone().has_value());
  }
  // All four points are stored, the silent one included, with their own times.
  const base::Value stored = manager().getAlarm();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(Point(stored[2]).setTime(), "0");
  EXPECT_EQ(*Point(stored[0]).departureTime(), at(9, 0));
}

TEST_F(TransitAlarmManagerTest, BodiesGoByPositionNotByType) {
  // One point: the departure text; two points: departure and arrival texts.
  const base::Value one = base::Value::array({point(Point::kTypeArrival, "東京", at(9, 0), at(9, 5), "山手線", "5")});
  // The arguments after the point are its index and the number of points. Index 0 gives the
  // departure text and the 9:00 departure time, although the point is typed as an arrival and also
  // has 9:05 as its arrival.
  EXPECT_EQ(VTTransitAlarmManager::alertBody(one[0], 0, 1), "東京を出発\n09:00発 山手線");
  const base::Value two = base::Value::array({point(Point::kTypeDeparture, "東京", at(9, 0), std::nullopt, "山手線", "5"),
                                              point(Point::kTypeTransfer, "品川", at(9, 30), at(9, 12), "京急線", "1")});
  // Index 1 of 2 is the last position, so this transfer gets the arrival text with 9:12. Its line
  // name 京急線 and its 9:30 departure are left out.
  EXPECT_EQ(VTTransitAlarmManager::alertBody(two[1], 1, 2), "品川に到着\n09:12着");
  manager().setAlarm(two);
  EXPECT_EQ(alarms().size(), 2u);
}

TEST_F(TransitAlarmManagerTest, AnAlarmDueNowRingsOneASecondPastDoesNot) {
  struct Case {
    base::Date now;
    std::size_t scheduled;
  };
  // The departure's alarm is at 8:50 (9:00 less 10 minutes).
  for (const Case& c : {Case{at(8, 50), 1u}, Case{at(8, 50, 1), 0u}, Case{at(8, 49, 59), 1u}}) {
    // The clock moves before each setAlarm, which compares fire times with it. The rounds share
    // one manager, so the second round's count of 0 also needs the 8:50 alarm of the first round
    // to have been cancelled.
    base::useVirtualClock(c.now);
    // The arrival's alarm would be at 8:39, already past at all three clock times. It never adds
    // to the count, which therefore depends on the departure alone.
    const auto result = manager().setAlarm(
        base::Value::array({point(Point::kTypeDeparture, "新宿", at(9, 0), std::nullopt, "中央線", "10"),
                            point(Point::kTypeArrival, "東京", std::nullopt, at(8, 40), "", "1")}));
    EXPECT_EQ(result.scheduled, c.scheduled);
    EXPECT_EQ(alarms().size(), c.scheduled);
  }
}

TEST_F(TransitAlarmManagerTest, SettingCancelsOnlyEarlierAlarms) {
  svc::LocalNotification other;
  other.setFireDate(at(12, 0));
  other.setAlertBody("ほかの通知");
  // This notification has the same dictionary key as a transit alarm and differs in the value. A
  // cancel that looked only for the presence of "key" would remove it too.
  other.setUserInfo(base::Value::dictionary({{"key", "OTHER"}}));
  svc::NotificationScheduler::sharedManager().scheduleLocalNotification(other);

  manager().setAlarm(fourPoints("10", "1", "1", "1"));
  EXPECT_EQ(alarms().size(), 4u);
  // The second list replaces the first: two alarms remain, at 9:55 and 10:29, not six.
  manager().setAlarm(base::Value::array({point(Point::kTypeDeparture, "渋谷", at(10, 0), std::nullopt, "銀座線", "5"),
                                         point(Point::kTypeArrival, "上野", std::nullopt, at(10, 30), "", "1")}));
  const auto pending = alarms();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].alertBody(), "渋谷を出発\n10:00発 銀座線");
  manager().deleteAlarm();
  EXPECT_TRUE(alarms().empty());
  // Deleting removes the stored list itself, unlike setting an empty list, which leaves an entry
  // behind.
  EXPECT_FALSE(base::UserDefaults::standard().has("TRANSIT_ALARM"));
  // The notification without the key survived both.
  const auto all = svc::NotificationScheduler::sharedManager().scheduledLocalNotifications();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].alertBody(), "ほかの通知");
}

TEST_F(TransitAlarmManagerTest, RegisteredCheckAnswersNoneSameOrOther) {
  const base::Value route = fourPoints("10", "1", "0", "1");
  // With nothing pending the answer is 0 whatever is passed, a null list included. The list is
  // compared only once alarms are pending, which is why the same null gives 2 further down.
  EXPECT_EQ(manager().checkRegistered(&route), 0);
  EXPECT_EQ(manager().checkRegistered(nullptr), 0);

  manager().setAlarm(route);
  EXPECT_EQ(manager().checkRegistered(&route), 1);
  // Lead times, types and line names take no part.
  const base::Value otherLeads = fourPoints("5", "3", "1", "0");
  EXPECT_EQ(manager().checkRegistered(&otherLeads), 1);
  // No list, another length, another station, another arrival minute.
  EXPECT_EQ(manager().checkRegistered(nullptr), 2);
  // Each variation starts from its own clone, so route stays equal to what was registered and
  // every mismatch has a single cause.
  base::Value shorter = route.clone();
  shorter.removeAt(2);
  EXPECT_EQ(manager().checkRegistered(&shorter), 2);
  base::Value renamed = route.clone();
  VTMutableTransitAlarmPoint(renamed.child(1)).setStationName("神田");
  EXPECT_EQ(manager().checkRegistered(&renamed), 2);
  base::Value later = route.clone();
  // One minute is enough: 9:32 against the registered 9:31 makes it another route.
  VTMutableTransitAlarmPoint(later.child(3)).setArrivalTime(at(9, 32));
  EXPECT_EQ(manager().checkRegistered(&later), 2);
  // The departure compares its departure; its arrival is not read.
  base::Value departureArrival = route.clone();
  VTMutableTransitAlarmPoint(departureArrival.child(0)).setArrivalTime(at(7, 0));
  EXPECT_EQ(manager().checkRegistered(&departureArrival), 1);
}

TEST_F(TransitAlarmManagerTest, SpentAlarmsAreNotRegisteredButStillRead) {
  // Two zero leads leave two alarms, at 8:50 and 9:30.
  const base::Value route = fourPoints("10", "0", "0", "1");
  manager().setAlarm(route);
  std::vector<std::string> delivered;
  // The handler holds a reference to the local vector, so it has to be taken off the shared
  // scheduler before this test returns. The last line does that.
  svc::NotificationScheduler::sharedManager().setDeliveryHandler(
      [&](const svc::LocalNotification& n) { delivered.push_back(n.alertBody()); });
  base::RunLoop::main().advance(91 * 60);  // past 9:30, the arrival's alarm
  EXPECT_EQ(delivered.size(), 2u);
  // The route still equals the stored one, yet the answer is 0 and not 1: both alarms have rung,
  // and a stored list without pending alarms does not count as registered. getAlarm reads the
  // store and still returns all four points.
  EXPECT_EQ(manager().checkRegistered(&route), 0);
  EXPECT_EQ(manager().getAlarm().size(), 4u);
  svc::NotificationScheduler::sharedManager().setDeliveryHandler(nullptr);
}

TEST_F(TransitAlarmManagerTest, AnEmptyListCancelsAndStoresNothingToRing) {
  manager().setAlarm(fourPoints("10", "1", "1", "1"));
  // An empty list is a valid argument: the four earlier alarms are cancelled and an empty list is
  // stored in place of the old one.
  const auto result = manager().setAlarm(base::Value::array());
  EXPECT_EQ(result.scheduled, 0u);
  EXPECT_TRUE(alarms().empty());
  EXPECT_TRUE(base::UserDefaults::standard().has("TRANSIT_ALARM"));
  EXPECT_EQ(manager().getAlarm().size(), 0u);
  const base::Value none = base::Value::array();
  // The stored list and the one passed are both empty and so equal, but nothing is pending, and
  // that decides first: 0, not 1.
  EXPECT_EQ(manager().checkRegistered(&none), 0);
}

TEST_F(TransitAlarmManagerTest, GetAlarmHandsOutCopies) {
  manager().setAlarm(fourPoints("10", "1", "1", "1"));
  base::Value copies = manager().getAlarm();
  // The write goes through child(0) into the local array. A second getAlarm still reads "10", so a
  // caller has to use setAlarm to change a stored point.
  VTMutableTransitAlarmPoint(copies.child(0)).setSetTime("30");
  EXPECT_EQ(Point(manager().getAlarm()[0]).setTime(), "10");
}

TEST_F(TransitAlarmManagerTest, ReportsWhatKeptAlarmsFromRinging) {
  // A point meant to ring without its time.
  base::Value noTime = fourPoints("10", "1", "0", "1");
  // 東京 keeps its lead of "1" but loses the arrival it would be counted from.
  VTMutableTransitAlarmPoint(noTime.child(1)).setArrivalTime(std::nullopt);
  auto result = manager().setAlarm(noTime);
  // The departure and the arrival are scheduled and 東京 is counted as unreadable. 大手町, with lead
  // "0", is in neither number, because a point that is not meant to ring is not a failure.
  EXPECT_EQ(result.scheduled, 2u);
  EXPECT_EQ(result.unreadable, 1u);

  // The user refused notifications: nothing is pending, and that is said.
  svc::NotificationScheduler::setUserAllowsNotifications(false);
  svc::NotificationScheduler::sharedManager().registerUserNotificationSettings(svc::kUserNotificationTypeAlert);
  result = manager().setAlarm(fourPoints("10", "1", "1", "1"));
  EXPECT_EQ(result.scheduled, 0u);
  EXPECT_FALSE(result.permitted);
  // Zero for a null list means that no transit alarm is pending at all, including the two set in
  // the first half of this test.
  EXPECT_EQ(manager().checkRegistered(nullptr), 0);
}

}  // namespace
