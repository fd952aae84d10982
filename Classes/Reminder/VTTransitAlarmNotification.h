// The local notification of a transfer alarm: its user information holds
// "key" = "TRANSIT_ALARM", which brings the user back to the alarm's route.
#pragma once

#include "Base/Value.h"

struct VTTransitAlarmNotification {
  static constexpr const char* kUserInfoKey = "key";
  static constexpr const char* kValue = "TRANSIT_ALARM";
  // Whether a notification (its dictionary form) is a transfer alarm.
  static bool isTransitAlarm(const base::Value& notification) {
    return notification["userInfo"][kUserInfoKey].string() == kValue;
  }
};
