/*
 * Formats and parses one known instant through the free functions and through reusable formatter
 * objects. Expected texts and instants are in Tokyo time unless a zone is given, so the tests rely
 * on that being the device's zone. The last test changes this shared setting and puts it back.
 */
#include <gtest/gtest.h>

#include "Base/Calendar.h"
#include "Base/DateFormatter.h"

using base::Date;
using base::DateFormatter;

namespace {

constexpr Date kFeb10 = Date(1455079500);  // 10 February 2016, 13:45:00 in Tokyo

TEST(DateFormatter, FormatsJapanesePatterns) {
  struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"yyyyMMdd", "20160210"},
      {"yyyyMM", "201602"},
      {"dd", "10"},
      {"HHmm", "1345"},
      {"HH:mm", "13:45"},
      {"yyyy/MM/dd HH:mm:ss", "2016/02/10 13:45:00"},
      {"yyyyMMddHHmmss", "20160210134500"},
      {"M月d日(E)", "2月10日(水)"},
      {"M/d(EEE) H:mm", "2/10(水) 13:45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::formatDate(kFeb10, c.pattern), c.expected) << c.pattern;
  }
  // Early hours keep their two digits.
  EXPECT_EQ(base::formatDate(base::calendar::dateFrom(2016, 1, 2, 5, 7), "HHmm"), "0507");
}

TEST(DateFormatter, ParsesStrictly) {
  auto feb28 = base::parseDate("20150228", "yyyyMMdd");
  ASSERT_TRUE(feb28);
  EXPECT_EQ(*feb28, Date(1425049200));  // 28 February 2015 00:00 in Tokyo
  EXPECT_EQ(base::parseDate("20160210134500", "yyyyMMddHHmmss"), kFeb10);
  EXPECT_EQ(base::parseDate("2016/02/10 13:45:00", "yyyy/MM/dd HH:mm:ss"), kFeb10);
  // Fields the pattern lacks take their lowest value, here the first of the month at midnight.
  EXPECT_EQ(base::parseDate("201602", "yyyyMM"), base::calendar::dateFrom(2016, 2, 1));

  // A day and a month that do not exist must not roll over into the next; an extra character, a
  // missing digit and a leading space are refused as well.
  const char* bad[] = {"20150230", "20151301", "20150228x", "2015022", "", "abcdefgh", " 20150228"};
  for (const char* text : bad) EXPECT_FALSE(base::parseDate(text, "yyyyMMdd")) << '"' << text << '"';
  EXPECT_FALSE(base::parseDate("25:00", "HH:mm"));
}

TEST(DateFormatter, EnglishHeaderStyleRoundTrips) {
  DateFormatter f("EEE, dd MMM yyyy HH:mm:ss ZZZ", "en_US");
  std::string text = f.format(kFeb10);
  EXPECT_EQ(text, "Wed, 10 Feb 2016 13:45:00 +0900");
  EXPECT_EQ(f.parse(text), kFeb10);
  // The offset in the text decides, not the device's zone: 04:45 at +0000 is 13:45 in Tokyo.
  EXPECT_EQ(f.parse("Wed, 10 Feb 2016 04:45:00 +0000"), kFeb10);
  EXPECT_FALSE(f.parse("Wed, 10 Foo 2016 04:45:00 +0000"));
}

TEST(DateFormatter, ReusedFormatterFollowsPatternAndZone) {
  DateFormatter f("yyyyMMdd");  // "ja-JP" spelled with a hyphen works too
  EXPECT_EQ(f.format(kFeb10), "20160210");
  f.setPattern("HH:mm");
  EXPECT_EQ(f.pattern(), "HH:mm");
  EXPECT_EQ(f.format(kFeb10), "13:45");
  f.setPattern("yyyyMMdd");  // a new pattern stays strict
  EXPECT_FALSE(f.parse("20150230"));
  EXPECT_EQ(f.parse("20150228"), Date(1425049200));
  // The zone checks below use f again and need the time of day.
  f.setPattern("HH:mm");

  DateFormatter utc("HH:mm", "ja-JP", "UTC");
  EXPECT_EQ(utc.format(kFeb10), "04:45");

  // f was made without a zone, so it must follow the device's even when that changes later. London
  // is at UTC in February, nine hours behind Tokyo: 13:45 becomes 04:45.
  base::TimeZone::setDeviceId("Europe/London");
  EXPECT_EQ(f.format(kFeb10), "04:45");
  // Also keeps London from leaking into tests that run later in the same process.
  base::TimeZone::setDeviceId("");
  EXPECT_EQ(f.format(kFeb10), "13:45");

  DateFormatter moved = std::move(f);
  EXPECT_EQ(moved.format(kFeb10), "13:45");
}

}  // namespace
