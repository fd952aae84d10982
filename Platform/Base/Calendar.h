// The Gregorian calendar in the device time zone (TZ; default Asia/Tokyo).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Base/Date.h"

namespace base {

struct DateComponents {
  int year = 0, month = 0, day = 0;  // month 1..12
  int hour = 0, minute = 0, second = 0;
  int weekday = 0;      // 1 Sunday ... 7 Saturday
  int weekOfMonth = 0;  // Sunday-first weeks; the first week holds the 1st
};

class TimeZone {
 public:
  // The device time zone: $TZ when set to a zone name, else "Asia/Tokyo".
  static std::string deviceId();
  // Tests: override the device zone ("" restores the default rule).
  static void setDeviceId(const std::string& id);
};

namespace calendar {
// Components of an instant in a time zone (default: the device's).
DateComponents components(Date d, const std::string& timeZoneId = "");
// The instant of year/month/day hour:minute:second in a time zone; fields
// out of range roll over as the calendar does (month 13 = January next year).
Date dateFrom(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
              const std::string& timeZoneId = "");
Date startOfDay(Date d, const std::string& timeZoneId = "");
int daysInMonth(int year, int month);
// The zone's rules in force at `at` and after, as the content lines of an
// iCalendar VTIMEZONE component (BEGIN:VTIMEZONE ... END:VTIMEZONE, without
// line ends): a file that names a TZID must define it, since a calendar
// program need not know the zone database. Offsets read "+0900"; TZNAME is
// the zone's short Japanese-locale name ("JST") where it has one. Empty for a
// zone the database does not know.
std::vector<std::string> vTimeZoneLines(const std::string& timeZoneId, Date at);
}  // namespace calendar

}  // namespace base
