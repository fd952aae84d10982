#include <gtest/gtest.h>

#include <cstdlib>

#include "Base/Calendar.h"

using base::Date;
using base::TimeZone;
namespace cal = base::calendar;

namespace {

// 10 February 2016, 13:45 in Tokyo.
constexpr Date kFeb10 = Date(1455079500);

class CalendarTest : public ::testing::Test {
 protected:
  void TearDown() override { TimeZone::setDeviceId(""); }
};

TEST_F(CalendarTest, ComponentsInTheDeviceZone) {
  auto c = cal::components(kFeb10);
  EXPECT_EQ(c.year, 2016);
  EXPECT_EQ(c.month, 2);
  EXPECT_EQ(c.day, 10);
  EXPECT_EQ(c.hour, 13);
  EXPECT_EQ(c.minute, 45);
  EXPECT_EQ(c.second, 0);
  EXPECT_EQ(c.weekday, 4);      // Wednesday
  EXPECT_EQ(c.weekOfMonth, 2);  // 1 February 2016 was a Monday

  auto utc = cal::components(kFeb10, "UTC");
  EXPECT_EQ(utc.hour, 4);
  EXPECT_EQ(utc.day, 10);

  // One second before midnight UTC is already the next day in Tokyo.
  auto c2 = cal::components(Date(1451573999 + 9 * 3600), "Asia/Tokyo");
  EXPECT_EQ(c2.year, 2016);
  EXPECT_EQ(c2.month, 1);
  EXPECT_EQ(c2.day, 1);
  EXPECT_EQ(c2.hour, 8);
}

TEST_F(CalendarTest, WeeksStartOnSundayAndTheFirstHoldsTheFirst) {
  struct {
    int y, m, d, weekday, week;
  } cases[] = {
      {2015, 8, 1, 7, 1},   // a Saturday 1st is alone in week 1
      {2015, 8, 2, 1, 2},   // the Sunday after starts week 2
      {2015, 8, 31, 2, 6},  // August 2015 spans six rows
      {2015, 2, 1, 1, 1},   // February 2015 starts on Sunday ...
      {2015, 2, 28, 7, 4},  // ... and spans four rows
      {2016, 2, 29, 2, 5},
  };
  for (const auto& c : cases) {
    auto comps = cal::components(cal::dateFrom(c.y, c.m, c.d, 12));
    EXPECT_EQ(comps.weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(comps.weekOfMonth, c.week) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST_F(CalendarTest, DateFromRollsFieldsOver) {
  struct {
    int y, m, d, h, mi, s;
    int ey, em, ed, eh;
  } cases[] = {
      {2016, 2, 10, 13, 45, 0, 2016, 2, 10, 13},
      {2015, 13, 1, 0, 0, 0, 2016, 1, 1, 0},    // month 13 is January of the next year
      {2016, 0, 15, 0, 0, 0, 2015, 12, 15, 0},  // month 0 is December of the year before
      {2016, -1, 1, 0, 0, 0, 2015, 11, 1, 0},
      {2016, 3, 0, 0, 0, 0, 2016, 2, 29, 0},  // day 0 is the last day of the month before
      {2015, 2, 30, 0, 0, 0, 2015, 3, 2, 0},
      {2015, 12, 31, 24, 0, 0, 2016, 1, 1, 0},
      {2016, 1, 1, 0, -1, 0, 2015, 12, 31, 23},
  };
  for (const auto& c : cases) {
    auto r = cal::components(cal::dateFrom(c.y, c.m, c.d, c.h, c.mi, c.s));
    EXPECT_EQ(r.year, c.ey) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(r.month, c.em) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(r.day, c.ed) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(r.hour, c.eh) << c.y << "/" << c.m << "/" << c.d;
  }
  EXPECT_EQ(cal::dateFrom(2016, 2, 10, 13, 45, 0), kFeb10);
  EXPECT_EQ(cal::dateFrom(2016, 2, 10, 4, 45, 0, "UTC"), kFeb10);
}

TEST_F(CalendarTest, StartOfDayAndDaysInMonth) {
  EXPECT_EQ(cal::startOfDay(kFeb10), Date(1455079500 - (13 * 3600 + 45 * 60)));
  EXPECT_EQ(cal::startOfDay(Date(1455079500.75)), cal::startOfDay(kFeb10));
  // In UTC the same instant lies in a day that began 9 hours later.
  EXPECT_EQ(cal::startOfDay(kFeb10, "UTC").timeIntervalSince(cal::startOfDay(kFeb10)), 9 * 3600);

  struct {
    int y, m, days;
  } months[] = {{2016, 2, 29}, {2015, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2015, 4, 30}, {2015, 12, 31},
                {2015, 13, 31}};
  for (const auto& m : months) EXPECT_EQ(cal::daysInMonth(m.y, m.m), m.days) << m.y << "/" << m.m;
}

TEST_F(CalendarTest, DeviceZoneFollowsTZUnlessOverridden) {
  const char* saved = std::getenv("TZ");
  std::string keep = saved ? saved : "";

  setenv("TZ", "Europe/London", 1);
  EXPECT_EQ(TimeZone::deviceId(), "Europe/London");
  EXPECT_EQ(cal::components(kFeb10).hour, 4);
  setenv("TZ", ":America/New_York", 1);
  EXPECT_EQ(TimeZone::deviceId(), "America/New_York");
  setenv("TZ", "Not/AZone", 1);
  EXPECT_EQ(TimeZone::deviceId(), "Asia/Tokyo");
  unsetenv("TZ");
  EXPECT_EQ(TimeZone::deviceId(), "Asia/Tokyo");

  TimeZone::setDeviceId("UTC");
  EXPECT_EQ(TimeZone::deviceId(), "UTC");
  EXPECT_EQ(cal::components(kFeb10).hour, 4);
  TimeZone::setDeviceId("");
  EXPECT_EQ(cal::components(kFeb10).hour, 13);

  if (saved) setenv("TZ", keep.c_str(), 1);
}

}  // namespace
