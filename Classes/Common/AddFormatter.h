// Date helpers: reading and writing with a pattern in the Japanese locale and
// the month arithmetic of the calendar and the date picker. Gregorian
// calendar, device time zone; weeks start on Sunday.
#pragma once

#include <optional>
#include <string>

#include "Base/Calendar.h"
#include "Base/Date.h"

struct AddFormatter {
  // The date the text gives with the pattern; nothing when it does not match.
  static std::optional<base::Date> dateWithFormat(const std::string& pattern, const std::string& text);
  // The date written with the pattern (one shared formatter, main thread).
  static std::string stringWithFormat(base::Date date, const std::string& pattern);
  static base::DateComponents componets(base::Date date);
  static int numberOfDaysInMonth(base::Date date);
  // Rows of a Sunday-first grid that the date's month spans (4 to 6).
  static int numberOfWeekNumberInMonth(base::Date date);
  // The 1st of the month n months away, at the date's time of day.
  static base::Date dateByAddingMonthInterval(base::Date date, double months);
  // The date moved by days x 24 hours (no calendar rules).
  static base::Date dateByAddingDayInterval(base::Date date, double days);
  // The same time of day `days` calendar days away in the device zone: a
  // step across a daylight-saving change still lands on the next date.
  static base::Date dateByAddingDays(base::Date date, int days);
  static base::Date dateOfFirstDayInMonth(base::Date date);
  static base::Date dateOfLastDayInMonth(base::Date date);
};
