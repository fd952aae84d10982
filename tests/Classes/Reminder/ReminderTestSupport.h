// Shared ground of the reminder tests: the virtual clock in Tokyo, the
// device's notification scheduler emptied and allowed, and builders of alarm
// points and route entries.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Base/Calendar.h"
#include "Base/Json.h"
#include "Base/RunLoop.h"
#include "Base/Value.h"
#include "Model/VTTransitAlarmPoint.h"
#include "Services/LocalNotification.h"

namespace rm {

// 2025-06-02 hh:mm in Tokyo.
inline base::Date at(int hour, int minute, int second = 0, int day = 2) {
  return base::calendar::dateFrom(2025, 6, day, hour, minute, second, "Asia/Tokyo");
}

inline base::Value point(const char* type, const std::string& station, std::optional<base::Date> departure,
                         std::optional<base::Date> arrival, const std::string& nextLine, const std::string& setTime) {
  base::Value p = base::Value::dictionary();
  VTMutableTransitAlarmPoint v(p);
  v.setType(type);
  v.setStationName(station);
  v.setDepartureTime(departure);
  v.setArrivalTime(arrival);
  if (!nextLine.empty()) v.setNextLineName(nextLine);
  v.setSetTime(setTime);
  return p;
}

inline base::Value json(const std::string& text) {
  auto v = base::json::parse(text);
  EXPECT_TRUE(v.isPresent()) << text;
  return v;
}

// The device's scheduler is the device's, not the process's: each test
// starts with it empty, allowed and in the foreground.
class ReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(at(8, 0));
    svc::NotificationScheduler::setUserAllowsNotifications(true);
    auto& s = svc::NotificationScheduler::sharedManager();
    s.cancelAllLocalNotifications();
    s.registerUserNotificationSettings(svc::kUserNotificationTypeAlert | svc::kUserNotificationTypeBadge |
                                       svc::kUserNotificationTypeSound);
    s.setApplicationState(svc::NotificationScheduler::ApplicationState::Active);
    s.setDeliveryHandler(nullptr);
  }
  void TearDown() override {
    svc::NotificationScheduler::sharedManager().cancelAllLocalNotifications();
    svc::NotificationScheduler::setUserAllowsNotifications(true);
    base::RunLoop::main().reset();
  }
};

}  // namespace rm
