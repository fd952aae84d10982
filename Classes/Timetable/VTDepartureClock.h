// The time rules of one departure of a station timetable: its count-down
// and the date it is handed to the route search with.
//
// A timetable day runs to 03:00: trains at the hours 0, 1 and 2 belong to
// the evening before (counted as 24, 25, 26), and before 03:00 the day in
// force, the service day, is the previous date. Both the day class that
// tells whether a day type's timetable is in force and the base of the
// hand-over date come from the service day, so that a Saturday night's
// trains still count down and are handed over as that night after midnight.
#pragma once

#include <optional>
#include <string>

#include "Base/Date.h"
#include "UI/Color.h"

class VTSQLiteManager;

struct VTDepartureClock {
  static constexpr const char* kWeekday = "平日";
  static constexpr const char* kSaturday = "土曜";
  static constexpr const char* kHoliday = "休日";

  // hour × 3600 + minute × 60, the hours 0 to 2 counted plus 24.
  static int departureSecond(int hour, int minute);

  struct Reading {
    std::string text;
    ui::Color color;
  };
  // What the count-down shows at `now` for a train leaving at `departureSecond`
  // of a timetable of `dayLabel`, made for `genDate` ("yyyyMMdd") when given.
  static Reading countDown(base::Date now, int departureSecond, const std::optional<std::string>& genDate,
                           const std::string& dayLabel, VTSQLiteManager& calendar);
  static ui::Color runningColor() { return ui::Color::fromRGB255(51, 102, 153); }

  // The departure handed to the route search: the next day of the label's
  // type from the service day on, at the train's time, a day later for the
  // hours 0 to 2. Nothing for another label or when the calendar gives no day.
  static std::optional<base::Date> handOverDate(base::Date now, const std::string& dayLabel, int hour, int minute,
                                                VTSQLiteManager& calendar);
};
