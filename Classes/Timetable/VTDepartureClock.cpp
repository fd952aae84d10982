/*
 * Counts down to a departure within a service day that runs past midnight, and turns a day label
 * and time into a calendar date. Hours before kDayEndHour count as 24 and up for both the
 * departure and the present time, so the two can be subtracted in seconds.
 */
#include "Timetable/VTDepartureClock.h"

#include <cstdio>

#include "Base/Calendar.h"
#include "Common/AddFormatter.h"
#include "Model/VTSQLiteManager.h"
#include "Timetable/VTStationTimetableDocument.h"

namespace {

constexpr int kDayEndHour = VTServiceDay::kEndHour;

int countedHour(int hour) { return hour < kDayEndHour ? hour + 24 : hour; }

}  // namespace

int VTDepartureClock::departureSecond(int hour, int minute) { return countedHour(hour) * 3600 + minute * 60; }

VTDepartureClock::Reading VTDepartureClock::countDown(base::Date now, int departureSecond,
                                                      const std::optional<std::string>& genDate,
                                                      const std::string& dayLabel, VTSQLiteManager& calendar) {
  const base::DateComponents c = base::calendar::components(now);
  // If hour 0 falls before the limit and 23 does not, 0:10 is 87000 and 23:50:00 is 85800; the
  // 1200 seconds left read 00:20:00.
  const int remaining = departureSecond - (countedHour(c.hour) * 3600 + c.minute * 60 + c.second);
  const base::Date day = VTServiceDay::serviceDate(now);
  bool running;
  // A timetable made for one date runs on that service date alone; otherwise the calendar's day
  // class must agree with the label, and an unknown label gives dashes.
  if (genDate) {
    running = AddFormatter::stringWithFormat(day, "yyyyMMdd") == *genDate;
  } else {
    const int dayClass = calendar.checkHoliday(day);
    running = (dayClass == 2 && dayLabel == kWeekday) || (dayClass == 1 && dayLabel == kSaturday) ||
              (dayClass == 0 && dayLabel == kHoliday);
  }
  if (!running) return {"--:--:--", ui::Color::darkGray()};
  // A departed train never counts below zero.
  if (remaining < 1) return {"00:00:00", ui::Color::darkGray()};
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", remaining / 3600, (remaining / 60) % 60, remaining % 60);
  return {text, runningColor()};
}

std::optional<base::Date> VTDepartureClock::handOverDate(base::Date now, const std::string& dayLabel, int hour,
                                                         int minute, VTSQLiteManager& calendar) {
  const base::Date day = VTServiceDay::serviceDate(now);
  std::optional<base::Date> base;
  if (dayLabel == kWeekday) {
    base = calendar.getNextWeekDay(day);
  } else if (dayLabel == kSaturday) {
    base = calendar.getNextSaturday(day);
  } else if (dayLabel == kHoliday) {
    base = calendar.getNextHoliday(day);
  }
  if (!base) return std::nullopt;
  const base::DateComponents c = AddFormatter::componets(*base);
  const base::Date departure = base::calendar::dateFrom(c.year, c.month, c.day, hour, minute);
  // The base is a service date, so an hour before the limit belongs to the next calendar day: 0:10
  // in the service day of the 5th falls on the 6th.
  return hour < kDayEndHour ? AddFormatter::dateByAddingDays(departure, 1) : departure;
}
