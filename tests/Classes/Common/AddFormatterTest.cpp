/*
 * Runs the date helpers of AddFormatter: reading and writing by pattern, facts about a month, and
 * steps by months, days or seconds. Expected dates come from at(), which builds them in the device
 * zone in force at the call, so a test that switches the zone must do so before it builds dates
 * for it. The zone is shared by the whole process, and tests that change it set it back with an
 * empty id.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "Base/Calendar.h"
#include "Common/AddFormatter.h"

namespace {

base::Date at(int y, int mo, int d, int h = 0, int mi = 0) { return base::calendar::dateFrom(y, mo, d, h, mi); }

TEST(AddFormatter, ReadsOnlyRealDates) {
  // February 2015 has 28 days. A lenient reader would roll the 30th over to 2 March, so no value
  // may come back.
  EXPECT_FALSE(AddFormatter::dateWithFormat("yyyyMMdd", "20150230").has_value());
  auto d = AddFormatter::dateWithFormat("yyyyMMdd", "20150228");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(*d, at(2015, 2, 28));
  EXPECT_FALSE(AddFormatter::dateWithFormat("yyyyMMdd", "").has_value());
}

// Readings in turn with other patterns and with writings, in another device
// zone and on another thread each read as a formatter made for them alone
// would.
TEST(AddFormatter, ReadsWithEachPatternZoneAndThread) {
  EXPECT_EQ(AddFormatter::dateWithFormat("yyyyMMdd HHmm", "20161231 2359"), at(2016, 12, 31, 23, 59));
  EXPECT_EQ(AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", "2016/12/31 23:59:00"), at(2016, 12, 31, 23, 59));
  // The text fitted the pattern used two calls earlier. It must fail here, which shows that a
  // change of pattern leaves nothing of the old one behind.
  EXPECT_FALSE(AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", "20161231 2359").has_value());
  EXPECT_EQ(AddFormatter::stringWithFormat(at(2016, 12, 31, 23, 59), "HH:mm"), "23:59");
  EXPECT_EQ(AddFormatter::dateWithFormat("yyyyMMdd HHmm", "20161231 2359"), at(2016, 12, 31, 23, 59));
  EXPECT_FALSE(AddFormatter::dateWithFormat("HH:mm", "20161231 2359").has_value());

  base::TimeZone::setDeviceId("UTC");
  const auto utc = AddFormatter::dateWithFormat("yyyyMMdd HHmm", "20161231 2359");
  // The zone goes back before the ASSERT, because a failed ASSERT returns from the test and would
  // leave UTC set for later ones.
  base::TimeZone::setDeviceId("");
  ASSERT_TRUE(utc.has_value());
  const auto tokyo = AddFormatter::dateWithFormat("yyyyMMdd HHmm", "20161231 2359");
  ASSERT_TRUE(tokyo.has_value());
  // The same clock reading comes nine hours later in UTC than in the default zone, so the
  // difference is +32400 seconds.
  EXPECT_EQ(utc->timeIntervalSince(*tokyo), 9 * 3600.0);

  std::optional<base::Date> elsewhere;
  std::thread([&] { elsewhere = AddFormatter::dateWithFormat("yyyy-MM-dd", "2016-02-29"); }).join();
  EXPECT_EQ(elsewhere, at(2016, 2, 29));
}

TEST(AddFormatter, WritesWithPatternAndSwitchesPatterns) {
  base::Date d = at(2016, 2, 10, 13, 45);
  EXPECT_EQ(AddFormatter::stringWithFormat(d, "yyyyMMdd"), "20160210");
  EXPECT_EQ(AddFormatter::stringWithFormat(d, "HHmm"), "1345");
  EXPECT_EQ(AddFormatter::stringWithFormat(d, "yyyyMMdd"), "20160210");
  base::TimeZone::setDeviceId("UTC");
  const std::string utc = AddFormatter::stringWithFormat(d, "HHmm");
  base::TimeZone::setDeviceId("");
  EXPECT_EQ(utc, "0445");
  std::string elsewhere;
  std::thread([&] { elsewhere = AddFormatter::stringWithFormat(d, "yyyy-MM-dd HH:mm"); }).join();
  EXPECT_EQ(elsewhere, "2016-02-10 13:45");
}

TEST(AddFormatter, MonthFactsOfFebruary2016) {
  base::Date d = at(2016, 2, 10, 13, 45);
  EXPECT_EQ(AddFormatter::numberOfDaysInMonth(d), 29);
  // 1 February 2016 is a Monday and weeks start on Sunday: 1-6, 7-13, 14-20, 21-27 and 28-29 make
  // five, and the 10th falls in the second.
  EXPECT_EQ(AddFormatter::numberOfWeekNumberInMonth(d), 5);
  EXPECT_EQ(AddFormatter::dateOfLastDayInMonth(d), at(2016, 2, 29, 13, 45));
  EXPECT_EQ(AddFormatter::dateOfFirstDayInMonth(d), at(2016, 2, 1, 13, 45));
  auto c = AddFormatter::componets(d);
  EXPECT_EQ(c.weekday, 4);
  EXPECT_EQ(c.weekOfMonth, 2);
  EXPECT_EQ(c.hour, 13);
}

TEST(AddFormatter, WeeksSpannedByMonth) {
  EXPECT_EQ(AddFormatter::numberOfWeekNumberInMonth(at(2015, 8, 20)), 6);  // 1st Saturday, 31st Monday
  EXPECT_EQ(AddFormatter::numberOfWeekNumberInMonth(at(2015, 2, 20)), 4);  // 1st Sunday, 28th Saturday
}

// A result is the first of the month reached, with the time of day kept. The fraction of a month
// is cut off, so 1.9 from June gives July, and -13 from January 2016 passes two year ends to
// December 2014.
TEST(AddFormatter, MonthIntervalsCarryYearsBothWays) {
  struct Case {
    base::Date from;
    double months;
    base::Date expected;
  } cases[] = {
      {at(2016, 1, 31, 10, 20), -1, at(2015, 12, 1, 10, 20)},
      {at(2016, 2, 15), 11, at(2017, 1, 1)},
      {at(2016, 1, 15), -13, at(2014, 12, 1)},
      {at(2016, 12, 15), 1, at(2017, 1, 1)},
      {at(2016, 1, 15), -12, at(2015, 1, 1)},
      {at(2016, 6, 15), 18, at(2017, 12, 1)},
      {at(2016, 6, 15), 1.9, at(2016, 7, 1)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddFormatter::dateByAddingMonthInterval(c.from, c.months), c.expected) << c.months;
  }
}

TEST(AddFormatter, DayIntervalIsPlainSeconds) {
  base::Date d = at(2016, 2, 10, 13, 45);
  EXPECT_EQ(AddFormatter::dateByAddingDayInterval(d, -1.5).secondsSince1970(), d.secondsSince1970() - 1.5 * 86400);
}

double hoursBetween(base::Date a, base::Date b) { return a.timeIntervalSince(b) / 3600; }

TEST(AddFormatter, DayStepsFollowTheCalendarAcrossDaylightSaving) {
  base::TimeZone::setDeviceId("America/New_York");
  struct Case {
    base::Date from;
    int days;
    base::Date expected;
  } cases[] = {
      // The night the clocks go forward: 23 hours later is the same time next day.
      {at(2024, 3, 9, 12, 0), 1, at(2024, 3, 10, 12, 0)},
      // And back: 25 hours.
      {at(2024, 11, 3, 0, 30), 1, at(2024, 11, 4, 0, 30)},
      {at(2024, 11, 4, 0, 30), -1, at(2024, 11, 3, 0, 30)},
      {at(2024, 3, 1, 0, 0), 30, at(2024, 3, 31, 0, 0)},
      {at(2024, 1, 31, 8, 0), -31, at(2023, 12, 31, 8, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddFormatter::dateByAddingDays(c.from, c.days), c.expected) << c.days;
  }
  // Proves that the zone's rules are in force: without them noon to noon would be 24 hours and the
  // rows above would show nothing about daylight saving.
  EXPECT_NEAR(hoursBetween(at(2024, 3, 10, 12, 0), at(2024, 3, 9, 12, 0)), 23, 1e-9);
  // November has the clocks going back: the last day is still the 30th, after midnight.
  auto last = base::calendar::components(AddFormatter::dateOfLastDayInMonth(at(2024, 11, 1, 0, 30)));
  // 29 steps of 86400 seconds from 00:30 on the 1st would land at 23:30 on the 29th, since 3
  // November has 25 hours.
  EXPECT_EQ(last.day, 30);
  EXPECT_EQ(last.hour, 0);
  base::TimeZone::setDeviceId("");
}

}  // namespace
