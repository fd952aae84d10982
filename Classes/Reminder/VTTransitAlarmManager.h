// VTTransitAlarmManager: the transfer alarms of one route. The route's alarm
// points (VTTransitAlarmList) are stored whole in the user defaults under
// "TRANSIT_ALARM", and each point that is to ring has one pending local
// notification (VTTransitAlarmNotification). Only one route's alarms exist at
// a time: setting alarms first cancels every earlier alarm notification, and
// no other notification of the application. The manager keeps no state of its
// own; the user defaults and the platform's pending notifications are it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Base/Date.h"
#include "Base/Value.h"
#include "Services/LocalNotification.h"

class VTTransitAlarmManager {
 public:
  // What checkRegistered answers.
  enum Registered : int { kNotRegistered = 0, kSameRoute = 1, kOtherRoute = 2 };

  // What setAlarm scheduled, so that the screen tells the user the truth:
  // alarms that were refused, lay behind now or had no time ring nowhere.
  struct SetResult {
    std::size_t scheduled = 0;   // notifications now pending
    std::size_t unreadable = 0;  // points meant to ring whose time is missing
    bool permitted = true;       // the user allows the application's alerts
  };

  static VTTransitAlarmManager& sharedManager();

  // Replaces all alarms by those of the list (an array of points) and stores
  // the list whole, including points that do not ring.
  SetResult setAlarm(const base::Value& list);
  // 0: no alarm is still to ring; 1: the registered alarms are of a route
  // with the same points (stations and times) as the list; 2: of another
  // route (also when no list is given).
  int checkRegistered(const base::Value* list) const;
  // Editable copies of the stored points, in stored order (an empty array
  // when none is stored).
  base::Value getAlarm() const;
  // Cancels all alarms and removes the stored list.
  void deleteAlarm();

  // The notification of point `index` of a list of `count` points with its
  // lead time; nothing when the point has no base time.
  static std::optional<svc::LocalNotification> notificationFor(const base::Value& point, std::size_t index,
                                                               std::size_t count);
  // The point's base time: its departure at the first position, else its arrival.
  static std::optional<base::Date> baseTime(const base::Value& point, std::size_t index);
  // The alert text of a point by its position.
  static std::string alertBody(const base::Value& point, std::size_t index, std::size_t count);

 private:
  VTTransitAlarmManager() = default;
  static void cancelAlarmNotifications();
  static bool hasPendingAlarm();
};
