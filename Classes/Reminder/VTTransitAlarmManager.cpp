/*
 * Turns a route's alarm points into pending local notifications and answers whether such alarms
 * still stand. setAlarm clears the earlier alarms, has notificationFor build a notification for a
 * point that rings, with its time from baseTime and its text from alertBody, then saves the list.
 * checkRegistered and getAlarm read that saved list back, and deleteAlarm removes both the
 * notifications and the list. A saved list counts as registered only while at least one alarm
 * notification is pending, so the two stores have to be changed together.
 */
#include "Reminder/VTTransitAlarmManager.h"

#include <vector>

#include "Base/Calendar.h"
#include "Base/Check.h"
#include "Base/RunLoop.h"
#include "Base/SharedManager.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Model/VTTransitAlarmPoint.h"
#include "Reminder/VTTransitAlarmNotification.h"

namespace {

constexpr const char* kTimeFormat = "HH:mm";
// The word the platform shows on the control that opens the application.
constexpr const char* kAlertAction = "起動";

// A missing date gives empty text, so alertBody can still build its sentence around it.
std::string formatTime(std::optional<base::Date> date) {
  return date ? AddFormatter::stringWithFormat(*date, kTimeFormat) : std::string();
}

svc::NotificationScheduler& scheduler() { return svc::NotificationScheduler::sharedManager(); }

}  // namespace

VTTransitAlarmManager& VTTransitAlarmManager::sharedManager() {
  return base::sharedManager<VTTransitAlarmManager>([] { return new VTTransitAlarmManager(); });
}

// A transfer has both times but is timed by its arrival: the user must be warned before leaving
// the train, not before the next one departs.
std::optional<base::Date> VTTransitAlarmManager::baseTime(const base::Value& point, std::size_t index) {
  const VTTransitAlarmPoint p(point);
  return index == 0 ? p.departureTime() : p.arrivalTime();
}

std::string VTTransitAlarmManager::alertBody(const base::Value& point, std::size_t index, std::size_t count) {
  const VTTransitAlarmPoint p(point);
  // The first position is tested before the last, so a list of a single point gets the departure
  // text.
  if (index == 0) return p.stationName() + "を出発\n" + formatTime(p.departureTime()) + "発 " + p.nextLineName();
  if (index + 1 == count) return p.stationName() + "に到着\n" + formatTime(p.arrivalTime()) + "着";
  return p.stationName() + "で乗換\n" + formatTime(p.arrivalTime()) + "着 次は" + p.nextLineName();
}

std::optional<svc::LocalNotification> VTTransitAlarmManager::notificationFor(const base::Value& point,
                                                                              std::size_t index, std::size_t count) {
  const std::optional<base::Date> base = baseTime(point, index);
  if (!base) return std::nullopt;
  const std::int64_t lead = VTTransitAlarmPoint(point).leadMinutes();
  svc::LocalNotification n;
  // Lead minutes become seconds before the base time: an arrival at 10:30 with a lead of 5 is
  // moved by -300 seconds and fires at 10:25.
  n.setFireDate(base->addingSeconds(-static_cast<double>(lead) * 60));
  // A wall-clock alarm: it keeps its local time when the device's zone changes.
  n.setTimeZone(base::TimeZone::deviceId());
  n.setAlertBody(alertBody(point, index, count));
  n.setHasAction(true);
  n.setAlertAction(kAlertAction);
  n.setApplicationIconBadgeNumber(-1);
  n.setSoundName(svc::kLocalNotificationDefaultSoundName);
  // This mark is what isTransitAlarm looks for. Without it the notification could be neither
  // cancelled nor counted here.
  n.setUserInfo(base::Value::dictionary({{VTTransitAlarmNotification::kUserInfoKey, VTTransitAlarmNotification::kValue}}));
  return n;
}

// Finds the alarms by their mark among the pending notifications, so no identifiers have to be
// kept between launches.
void VTTransitAlarmManager::cancelAlarmNotifications() {
  for (const auto& n : scheduler().scheduledLocalNotifications()) {
    if (VTTransitAlarmNotification::isTransitAlarm(n.toValue())) scheduler().cancelLocalNotification(n);
  }
}

bool VTTransitAlarmManager::hasPendingAlarm() {
  for (const auto& n : scheduler().scheduledLocalNotifications()) {
    if (VTTransitAlarmNotification::isTransitAlarm(n.toValue())) return true;
  }
  return false;
}

VTTransitAlarmManager::SetResult VTTransitAlarmManager::setAlarm(const base::Value& list) {
  VT_CHECK_MAIN_THREAD();
  // Must come before scheduling: the count at the end takes in every pending alarm, and leftovers
  // of the earlier route would be counted as this one's.
  cancelAlarmNotifications();
  SetResult result;
  // Before the application has registered for notifications there is no refusal to report, so the
  // result stays permitted.
  result.permitted =
      !scheduler().hasRegistered() || scheduler().currentUserNotificationSettings() != svc::kUserNotificationTypeNone;
  // Read once, so that all points are measured against the same moment.
  const base::Date now = base::clock().now();
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    const base::Value& point = list[i];
    // Tested before the time is read, so a silent point without a time does not count as
    // unreadable.
    if (VTTransitAlarmPoint(point).leadMinutes() == 0) continue;  // this point does not ring
    const std::optional<svc::LocalNotification> n = notificationFor(point, i, count);
    if (!n) {
      ++result.unreadable;
      continue;
    }
    // An alarm whose time has passed is skipped; one due this instant still rings.
    if (*n->fireDate() < now) continue;
    scheduler().scheduleLocalNotification(*n);
  }
  // The platform drops what the user does not allow: count what is pending.
  for (const auto& n : scheduler().scheduledLocalNotifications()) {
    if (VTTransitAlarmNotification::isTransitAlarm(n.toValue())) ++result.scheduled;
  }
  // Stored even when nothing was scheduled. checkRegistered still answers kNotRegistered then,
  // because it also asks for a pending alarm. A value that is not an array is stored as an empty
  // one.
  base::UserDefaults::standard().set(VTTransitAlarmPoint::kListKey, list.isArray() ? list.clone() : base::Value::array());
  return result;
}

int VTTransitAlarmManager::checkRegistered(const base::Value* list) const {
  VT_CHECK_MAIN_THREAD();
  const base::Value stored = base::UserDefaults::standard().array(VTTransitAlarmPoint::kListKey);
  // A stored list outlives its last alarm; once none is pending it no longer counts as registered.
  if (stored.isAbsent() || !hasPendingAlarm()) return kNotRegistered;
  // The equal size checked here lets the loop below index both lists with one counter.
  if (!list || list->size() != stored.size()) return kOtherRoute;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const VTTransitAlarmPoint s(stored[i]);
    const VTTransitAlarmPoint g((*list)[i]);
    if (s.stationName() != g.stationName()) return kOtherRoute;
    // Lead times are not compared: the same stations and times with a lead of 5 instead of 10 are
    // still the same route. Two missing times count as equal.
    if (baseTime(stored[i], i) != baseTime((*list)[i], i)) return kOtherRoute;
  }
  return kSameRoute;
}

base::Value VTTransitAlarmManager::getAlarm() const {
  base::Value stored = base::UserDefaults::standard().array(VTTransitAlarmPoint::kListKey);
  base::Value out = base::Value::array();
  // Each point is cloned because the screen edits lead times in place, and those edits must not
  // reach the stored list before setAlarm.
  for (const auto& point : stored.items()) out.append(point.clone());
  return out;
}

void VTTransitAlarmManager::deleteAlarm() {
  VT_CHECK_MAIN_THREAD();
  cancelAlarmNotifications();
  base::UserDefaults::standard().remove(VTTransitAlarmPoint::kListKey);
}
