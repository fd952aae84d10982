// The count-down of a departure and the date it is handed to the route
// search with, around midnight, around 03:00 (the end of a timetable day)
// and at the end of the shipped calendar table.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Base/Calendar.h"
#include "BuildPaths.h"
#include "Common/AddFormatter.h"
#include "Model/VTSQLiteManager.h"
#include "Timetable/VTDepartureClock.h"
#include "Timetable/VTDepartureMessageBody.h"
#include "Base/Json.h"

namespace {

using Clock = VTDepartureClock;

// The seconds may be left out, yet a row can still put the clock inside a minute: 10:00:30 against
// a 10:01 train leaves 00:00:30.
base::Date at(int y, int mo, int d, int h, int mi, int s = 0) { return base::calendar::dateFrom(y, mo, d, h, mi, s); }

// The format stops at the minute, so dates that differ in their seconds alone give the same text.
std::string shown(base::Date date) { return AddFormatter::stringWithFormat(date, "yyyy-MM-dd HH:mm"); }

class DepartureClockTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so the tests do not share this manager or its
  // open database.
  std::shared_ptr<VTSQLiteManager> calendar =
      VTSQLiteManager::create(std::string(build::kBuildResourceDir) + "/localdata.db");
};

// The timetable day runs from 03:00 to 03:00, so hours before 03:00 count on past 24. Seen at
// 23:50 (85800 s), a 0:10 train counts as 24:10 (87000 s), and the 1200 s between them read
// 00:20:00. Seen at 01:00, which is 25:00 of the day before, a 23:00 train has gone and the text
// stays at zero. Dashes mean that the label or the date of the timetable does not fit the day.
TEST_F(DepartureClockTest, CountDown) {
  // Stops the test when the database did not open; otherwise the rows below would report wrong day
  // types instead of the cause.
  ASSERT_TRUE(calendar->isOpen());
  struct Case {
    const char* what;
    base::Date now;
    const char* label;
    // Without a value the label alone decides. A value is a date written yyyyMMdd and is held
    // against the timetable day, not the calendar date: at 02:30 on the 17th, "20261216" still
    // fits.
    std::optional<std::string> genDate;
    int hour, minute;
    std::string text;
  } cases[] = {
      // Wednesday 16 December 2026.
      {"before midnight, a train after it", at(2026, 12, 16, 23, 50), "平日", std::nullopt, 0, 10, "00:20:00"},
      {"after midnight, a train before it", at(2026, 12, 17, 1, 0), "平日", std::nullopt, 23, 0, "00:00:00"},
      {"just before the train", at(2026, 12, 16, 10, 0, 30), "平日", std::nullopt, 10, 1, "00:00:30"},
      {"at the train's minute", at(2026, 12, 16, 10, 0), "平日", std::nullopt, 10, 0, "00:00:00"},
      {"the weekday timetable on a Saturday", at(2026, 12, 19, 10, 0), "平日", std::nullopt, 11, 0, "--:--:--"},
      {"the Saturday timetable on a Saturday", at(2026, 12, 19, 10, 0), "土曜", std::nullopt, 11, 0, "01:00:00"},
      // At 01:00 on a Sunday the service day is the Saturday.
      {"Saturday night after midnight", at(2026, 12, 20, 1, 0), "土曜", std::nullopt, 1, 30, "00:30:00"},
      {"not yet the holiday timetable at 01:00 on Sunday", at(2026, 12, 20, 1, 0), "休日", std::nullopt, 1, 30,
       "--:--:--"},
      {"the holiday timetable from 03:00 on Sunday", at(2026, 12, 20, 3, 0), "休日", std::nullopt, 5, 0, "02:00:00"},
      {"a holiday on a Monday", at(2026, 11, 23, 12, 0), "休日", std::nullopt, 13, 0, "01:00:00"},
      {"no weekday timetable on a Monday holiday", at(2026, 11, 23, 12, 0), "平日", std::nullopt, 13, 0, "--:--:--"},
      // A timetable made for one date.
      {"made for another date", at(2026, 12, 16, 10, 0), "平日", "20261215", 11, 0, "--:--:--"},
      {"made for today", at(2026, 12, 16, 10, 0), "平日", "20261216", 11, 0, "01:00:00"},
      {"at 02:30 the day is still the previous date", at(2026, 12, 17, 2, 30), "平日", "20261216", 2, 45, "00:15:00"},
      {"at 03:00 the new date", at(2026, 12, 17, 3, 0), "平日", "20261216", 5, 0, "--:--:--"},
      // The last day of the calendar table, and the first one past it.
      {"the table's last Sunday after midnight", at(2029, 1, 1, 1, 0), "休日", std::nullopt, 1, 30, "00:30:00"},
      {"past the table: the Gregorian weekday", at(2029, 1, 1, 12, 0), "平日", std::nullopt, 12, 30, "00:30:00"},
      {"another label", at(2026, 12, 16, 10, 0), "特別", std::nullopt, 11, 0, "--:--:--"},
  };
  for (const auto& c : cases) {
    const auto reading =
        Clock::countDown(c.now, Clock::departureSecond(c.hour, c.minute), c.genDate, c.label, *calendar);
    EXPECT_EQ(reading.text, c.text) << c.what;
    // The expected colour follows from the expected text: dashes and a count that has reached zero
    // are both dark grey, and a count still running has its own colour.
    const bool counting = c.text != "--:--:--" && c.text != "00:00:00";
    EXPECT_EQ(reading.color, counting ? Clock::runningColor() : ui::Color::darkGray()) << c.what;
  }
}

// The date is the first timetable day, from the current one on, that fits the label; a train
// before 03:00 then falls on the next calendar date. On Wednesday the 16th the Saturday label
// gives the 19th, and on Monday the 21st a 0:30 weekday train gives 00:30 on the 22nd. A fitting
// day is kept even if the train has left: at 01:00 on the 22nd, the 0:30 train is still dated the
// 22nd.
TEST_F(DepartureClockTest, HandOverDate) {
  ASSERT_TRUE(calendar->isOpen());
  struct Case {
    const char* what;
    base::Date now;
    const char* label;
    int hour, minute;
    std::optional<std::string> date;
  } cases[] = {
      {"a weekday train after midnight, seen on Monday afternoon", at(2026, 12, 21, 15, 0), "平日", 0, 30,
       "2026-12-22 00:30"},
      {"the same train at 01:00 on that Tuesday: not moved", at(2026, 12, 22, 1, 0), "平日", 0, 30,
       "2026-12-22 00:30"},
      {"a Saturday train at 01:30 seen at 01:00 on Sunday: that night", at(2026, 12, 20, 1, 0), "土曜", 1, 30,
       "2026-12-20 01:30"},
      {"a Saturday train seen on a Wednesday", at(2026, 12, 16, 15, 0), "土曜", 10, 0, "2026-12-19 10:00"},
      {"a holiday train seen on a Saturday: the Sunday", at(2026, 11, 21, 10, 0), "休日", 9, 0, "2026-11-22 09:00"},
      {"a holiday train after midnight of a Sunday before a Monday holiday", at(2026, 11, 23, 1, 0), "休日", 0, 30,
       "2026-11-23 00:30"},
      {"a weekday timetable on a holiday: the next weekday", at(2026, 11, 23, 12, 0), "平日", 8, 0,
       "2026-11-24 08:00"},
      {"past the end of the calendar table", at(2028, 12, 30, 10, 0), "平日", 8, 0, "2029-01-01 08:00"},
      {"another label: no date", at(2026, 12, 16, 10, 0), "特別", 8, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto date = Clock::handOverDate(c.now, c.label, c.hour, c.minute, *calendar);
    // Both sides become optional strings, so a missing date compares as missing and a wrong one is
    // printed in readable form.
    EXPECT_EQ(date ? std::optional<std::string>(shown(*date)) : std::nullopt, c.date) << c.what;
  }
  // Without a calendar there is no next weekday: no date rather than a made-up one.
  auto none = VTSQLiteManager::create(::testing::TempDir() + "/no-such-database.db");
  // This day is a Monday, but its Gregorian weekday does not help here: that fallback serves dates
  // past the end of a table that is open.
  EXPECT_EQ(Clock::handOverDate(at(2026, 12, 21, 15, 0), "平日", 8, 0, *none), std::nullopt);
}

}  // namespace

namespace {

// A part that the train lacks drops its line from the body: the note "始発" becomes "東京始発" with the
// station in front, and the trains without a note have no such line. Minutes are padded and hours
// are not, so "0" and "5" give 0:05.
TEST(DepartureMessageBodyTest, TextOfADeparture) {
  // Needed by boundFor for the train with a blank destination; body takes the direction as a
  // string argument instead.
  const base::Value info = base::json::parse(R"({"direction":{"directionName":{"~T":"大船方面"}}})");
  struct Case {
    const char* train;
    std::string wheel, subject, body;
  } cases[] = {
      {R"({"stationTo":{"time":{"hour":{"~T":"0"},"min":{"~T":"5"}},"stationName":{"~T":"大船"}},"kind":{"~T":"快速"},
          "trainNote":{"~T":"始発"}})",
       "大船行き", "時刻表[0:05発]", "東京 [東海道線]\n大船方面\n平日\n東京始発\n0:05発\n快速\n大船行き\n2025年 4月 1日 現在\n"},
      // Already ending in "行き": not doubled.
      {R"({"stationTo":{"time":{"hour":{"~T":"9"},"min":{"~T":"30"}},"stationName":{"~T":"熱海行き"}},"kind":{"~T":"普通"}})",
       "熱海行き", "時刻表[9:30発]", "東京 [東海道線]\n大船方面\n平日\n9:30発\n普通\n熱海行き\n2025年 4月 1日 現在\n"},
      // No destination (two blanks): the wheel shows the direction, a heading
      // without "行き", and the text has no line for it.
      {R"({"stationTo":{"time":{"hour":{"~T":"23"},"min":{"~T":"0"}},"stationName":{"~T":"  "}},"kind":{"~T":"普通"}})",
       "大船方面", "時刻表[23:00発]", "東京 [東海道線]\n大船方面\n平日\n23:00発\n普通\n2025年 4月 1日 現在\n"},
  };
  for (const auto& c : cases) {
    const base::Value train = base::json::parse(c.train);
    EXPECT_EQ(VTTimetableDeparture::boundFor(train, info), c.wheel) << c.train;
    EXPECT_EQ(VTDepartureMessageBody::subject(train), c.subject) << c.train;
    EXPECT_EQ(VTDepartureMessageBody::body(train, "東京", "東海道線", "大船方面", "平日", "2025年 4月 1日 現在"), c.body)
        << c.train;
  }
  // The hour "0" tells the two formats apart: one pads it to "00", the other leaves it.
  const base::Value late = base::json::parse(R"({"stationTo":{"time":{"hour":{"~T":"0"},"min":{"~T":"15"}}}})");
  EXPECT_EQ(VTTimetableDeparture::twoDigitTime(late), "00:15") << "the alarm sheet";
  EXPECT_EQ(VTTimetableDeparture::wheelTime(late), "0:15") << "the wheel keeps the hour as written";
}

}  // namespace
