// The data side of the station timetables: the service day, the day split
// and hour groups with the filter, today's day type and the next departure
// around 03:00, the bus destination maps, and saving with its limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/Files.h"
#include "Base/RunLoop.h"
#include "Base/UserDefaults.h"
#include "Common/AddFormatter.h"
#include "Model/VTMyDataManager.h"
#include "Support/FinishRequests.h"
#include "Timetable/VTStationTimetableDocument.h"

namespace {

// Replies keep the text of a node under the ~T key, so every leaf built here is wrapped this way,
// numbers included.
base::Value text(const std::string& t) { return base::Value::dictionary({{"~T", t}}); }

// Hour and minute go in unpadded, so 5:00 is sent as "5" and "0". An empty destination or note
// leaves its node out altogether, which is a different input from a node holding blanks.
base::Value departure(int hour, int minute, const std::string& destination = "品川", const std::string& kind = "普通",
                      const std::string& note = "") {
  base::Value to = base::Value::dictionary(
      {{"time", base::Value::dictionary({{"hour", text(std::to_string(hour))}, {"min", text(std::to_string(minute))}})}});
  if (!destination.empty()) to.set("stationName", text(destination));
  base::Value out = base::Value::dictionary({{"stationTo", std::move(to)}, {"kind", text(kind)}});
  if (!note.empty()) out.set("trainNote", text(note));
  return out;
}

// One day type of a reply. The departures are handed over to the reply built from it, so a Day is
// used up once reply() has run on it.
struct Day {
  std::string pattern;
  std::vector<base::Value> departures;
  std::string genDate;  // "yyyyMMdd" or ""

  // The copy constructor below stops Day from being an aggregate, so this constructor is what lets
  // the tests write a day as {"平日", {}, ""}.
  Day(std::string p, std::vector<base::Value> d, std::string g)
      : pattern(std::move(p)), departures(std::move(d)), genDate(std::move(g)) {}
  // A list of days is written as braces, which copy: the departures are cloned.
  Day(const Day& other) : pattern(other.pattern), genDate(other.genDate) {
    // Because a copy constructor is declared, Day gets no implicit move constructor. Moving a Day
    // therefore clones as well, and each copy owns its own nodes.
    for (const auto& d : other.departures) departures.push_back(d.clone());
  }
};

// The text is cut by position: "20250401" becomes 2025, 04 and 01, with the leading zeros kept. It
// needs all eight digits; with fewer than six the last substr throws.
base::Value dateNode(const std::string& yyyyMMdd) {
  return base::Value::dictionary({{"year", text(yyyyMMdd.substr(0, 4))},
                                  {"month", text(yyyyMMdd.substr(4, 2))},
                                  {"day", text(yyyyMMdd.substr(6, 2))}});
}

// Builds a full train reply in which each day appears twice, once in the week list with its
// direction and once in the timetable list with its departures. The two are tied together only by
// the same weekPattern text. No days gives two empty lists under a status of 0, which the store
// test uses as a reply with nothing to save.
base::Value reply(std::vector<Day> days) {
  base::Value weeks = base::Value::array();
  base::Value list = base::Value::array();
  // Taken by reference, since the departures are moved out of the day below.
  for (auto& day : days) {
    weeks.append(base::Value::dictionary({{"weekPattern", text(day.pattern)}, {"directionName", text("品川方面")}}));
    base::Value info = base::Value::dictionary({{"weekPattern", text(day.pattern)},
                                                {"direction", base::Value::dictionary({{"directionName", text("品川方面")}})},
                                                {"revisionDate", dateNode("20250401")}});
    // Left out when empty, so that a day without a date of its own can be told from one that names
    // a date.
    if (!day.genDate.empty()) info.set("genDate", dateNode(day.genDate));
    base::Value data = base::Value::array();
    for (auto& d : day.departures) data.append(std::move(d));
    list.append(base::Value::dictionary(
        {{"timetableInfo", std::move(info)}, {"timetableDataList", base::Value::dictionary({{"timetableData", std::move(data)}})}}));
  }
  return base::Value::dictionary(
      {{"trainDoc",
        base::Value::dictionary(
            {{"~A", base::Value::dictionary({{"status", "0"}})},
             {"timetableListInfo",
              base::Value::dictionary({{"station", base::Value::dictionary({{"stationName", text("渋谷")}})},
                                       {"line", base::Value::dictionary({{"lineName", text("JR山手線")}})},
                                       {"timetableDirectionWeekList",
                                        base::Value::dictionary({{"timetableDirectionWeek", std::move(weeks)}})}})},
             {"timetableList", base::Value::dictionary({{"timetable", std::move(list)}})}})}});
}

base::Date at(int year, int month, int day, int hour, int minute) { return base::calendar::dateFrom(year, month, day, hour, minute); }

// The hours of the groups, and each group's minutes.
std::vector<std::vector<int>> shape(const VTDayTimetable& day) {
  // Reads the times back from the reply nodes that the rows point to, so the reply has to outlive
  // the day. The values are plain hour times 100 plus minute: 0:10 appears as 10 here, not as the
  // 2410 of the service day.
  std::vector<std::vector<int>> out;
  for (const auto& group : day.groups) {
    std::vector<int> minutes;
    for (const auto& d : group) {
      minutes.push_back(static_cast<int>((*d.node)["stationTo"]["time"]["hour"]["~T"].intValue() * 100 +
                                         (*d.node)["stationTo"]["time"]["min"]["~T"].intValue()));
    }
    out.push_back(minutes);
  }
  return out;
}

}  // namespace

// A service day runs from 3:00 to 2:59 of the next calendar day, and its times are numbers that
// keep rising past midnight.
TEST(VTServiceDay, HoursBeforeThreeBelongToTheEveningBefore) {
  struct Case {
    int hour, minute, value;
  } cases[] = {{0, 10, 2410}, {2, 59, 2659}, {3, 0, 300}, {23, 55, 2355}, {5, 0, 500}};
  // Hours below 3 gain 24 before the hour is multiplied by 100: 2:59 gives 26 * 100 + 59 = 2659,
  // while 3:00 stays at 300. Plain comparison then puts 0:10 after 23:55.
  for (const auto& c : cases) EXPECT_EQ(VTServiceDay::timeValue(c.hour, c.minute), c.value) << c.hour << ":" << c.minute;

  struct Now {
    base::Date now;
    int value;
    const char* serviceDate;
  } nows[] = {{at(2025, 12, 7, 1, 30), 2530, "20251206"},
              {at(2025, 12, 7, 2, 59), 2659, "20251206"},
              {at(2025, 12, 7, 3, 0), 300, "20251207"},
              {at(2025, 12, 7, 0, 0), 2400, "20251206"},
              {at(2025, 12, 6, 23, 59), 2359, "20251206"}};
  for (const auto& n : nows) {
    // The time value and the date must switch at the same moment. At 1:30 on the 7th they read
    // 2530 and the 6th; at 3:00 they become 300 and the 7th together. If one moved without the
    // other, a time would be looked up in the wrong day.
    EXPECT_EQ(VTServiceDay::nowValue(n.now), n.value);
    EXPECT_EQ(AddFormatter::stringWithFormat(VTServiceDay::serviceDate(n.now), "yyyyMMdd"), n.serviceDate);
  }
}

TEST(VTStationTimetableDocument, DaySplitAndHourGroups) {
  struct Case {
    const char* name;
    // Times are listed in the order of the reply, which makeTimetable keeps and does not sort.
    std::vector<std::pair<int, int>> times;
    std::vector<std::vector<int>> groups;
  } cases[] = {
      {"one hour", {{6, 1}, {6, 30}, {6, 59}}, {{601, 630, 659}}},
      {"out of order", {{6, 58}, {7, 1}, {6, 59}}, {{658}, {701}, {659}}},
      {"past midnight", {{23, 50}, {0, 10}, {0, 40}, {1, 5}}, {{2350}, {10, 40}, {105}}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value timetable = base::Value::dictionary({{"timetableInfo", base::Value::dictionary()}});
    base::Value data = base::Value::array();
    for (auto [h, m] : c.times) data.append(departure(h, m));
    timetable.set("timetableDataList", base::Value::dictionary({{"timetableData", std::move(data)}}));
    // A new group starts whenever the hour differs from that of the departure before. So 6:58,
    // 7:01, 6:59 gives three groups, and hour 6 appears twice rather than being joined up again.
    auto day = VTStationTimetableDocument::makeTimetable(&timetable, {}, false);
    ASSERT_TRUE(day.has_value()) << "an empty day is an empty group list, not none";
    EXPECT_EQ(shape(*day), c.groups);
  }
  // Only a missing timetable gives no value; one without departures gives a day with no groups.
  EXPECT_FALSE(VTStationTimetableDocument::makeTimetable(nullptr, {}, false).has_value());

  // Each day type finds its own timetable; an unknown day type text is skipped.
  {
    VTStationTimetableDocument reader(false);
    // 祝前 is none of the texts the reader knows. It must not land on Saturday, nor stop the 休日
    // behind it from being found.
    base::Value r = reply({{"平日", {}, ""}, {"祝前", {}, ""}, {"休日", {}, ""}});
    reader.load(r, {});
    EXPECT_NE(reader.day(VTDayType::Weekday), nullptr);
    EXPECT_EQ(reader.day(VTDayType::Saturday), nullptr);
    EXPECT_NE(reader.day(VTDayType::Holiday), nullptr);
    EXPECT_EQ(reader.stationName(), "渋谷");
    EXPECT_EQ(reader.lineName(), "JR山手線");
    EXPECT_EQ(reader.directionName(VTDayType::Weekday), "品川方面");
    // A day type that the reply lacks gives an empty name, so callers need no check of their own
    // first.
    EXPECT_EQ(reader.directionName(VTDayType::Saturday), "");
    EXPECT_EQ(reader.revisionText(VTDayType::Holiday), "2025年04月01日 現在");
  }
}

// The filter works on the destination as shown, after the direction name has filled any gap, so
// hiding 品川方面 also hides trains that name no destination themselves.
TEST(VTStationTimetableDocument, FilterHidesDestinationsKindsAndNonFirstTrains) {
  std::vector<base::Value> trains;
  trains.push_back(departure(5, 10, "大崎", "普通", "始発"));
  trains.push_back(departure(5, 20, "  ", "普通"));    // names no destination: the direction name stands in
  trains.push_back(departure(6, 0, "", "快速"));        // the same without the node
  trains.push_back(departure(6, 30, "大崎行き", "快速", "始発"));
  base::Value doc = reply({{"平日", std::move(trains), ""}});
  const base::Value* timetable = &doc["trainDoc"]["timetableList"]["timetable"][std::size_t{0}];
  const base::Value& info = (*timetable)["timetableInfo"];
  const base::Value& data = (*timetable)["timetableDataList"]["timetableData"];
  // The second train has a name made only of spaces and the third has no name node. Both count as
  // unnamed and take the direction name from the timetable's info.
  EXPECT_EQ(VTStationTimetableDocument::destinationText(data[1], info, false), "品川方面");
  EXPECT_EQ(VTStationTimetableDocument::destinationText(data[2], info, false), "品川方面");
  // The ending 行き is added only where it is not there already, so a label can be passed through
  // twice without doubling it.
  EXPECT_EQ(VTStationTimetableDocument::boundForLabel("大崎"), "大崎行き");
  EXPECT_EQ(VTStationTimetableDocument::boundForLabel("大崎行き"), "大崎行き");

  // Filter fields are the hidden destinations, the hidden kinds and the switch for first trains
  // only. 大崎 and 大崎行き are different texts to the filter, which is why the row that hides
  // everything has to list both.
  struct Case {
    const char* name;
    VTTimetableFilter filter;
    std::vector<std::vector<int>> groups;
    std::vector<std::vector<int>> indexes;
  } cases[] = {
      {"nothing hidden", {}, {{510, 520}, {600, 630}}, {{0, 1}, {2, 3}}},
      {"the direction name", {{"品川方面"}, {}, false}, {{510}, {630}}, {{0}, {3}}},
      {"a kind", {{}, {"普通"}, false}, {{600, 630}}, {{2, 3}}},
      {"first trains only", {{}, {}, true}, {{510}, {630}}, {{0}, {3}}},
      {"everything", {{"大崎", "品川方面", "大崎行き"}, {}, false}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hidden trains are dropped before the hours are grouped, so no empty group is left behind.
    // Hiding 普通 removes both trains of hour 5, and the first group is then hour 6.
    auto day = VTStationTimetableDocument::makeTimetable(timetable, c.filter, false);
    ASSERT_TRUE(day.has_value());
    EXPECT_EQ(shape(*day), c.groups);
    std::vector<std::vector<int>> indexes;
    // With 普通 hidden the rows keep indexes 2 and 3. A row's place on screen is no longer its place
    // in the reply, so the index is what leads back to the right train.
    for (const auto& group : day->groups) {
      indexes.emplace_back();
      for (const auto& d : group) indexes.back().push_back(d.index);
    }
    EXPECT_EQ(indexes, c.indexes) << "each row knows its place in the unfiltered day";
  }
}

// The day type is settled in two steps: a timetable whose genDate equals the service date wins at
// once, and otherwise the calendar is asked about that same service date.
TEST(VTStationTimetableDocument, TodaysDayTypeOnTheServiceDay) {
  // The calendar as the database answers it: 2025-12-06 Saturday, 12-07 Sunday, 11-24 a holiday Monday.
  std::vector<std::string> asked;
  // Stands in for the database: 0 is a holiday or Sunday, 1 a Saturday and 2 a weekday. Every date
  // asked for is noted, so the test can check which day was looked up as well as the answer.
  auto calendar = [&asked](base::Date date) {
    const std::string day = AddFormatter::stringWithFormat(date, "yyyyMMdd");
    asked.push_back(day);
    if (day == "20251206") return 1;
    if (day == "20251207" || day == "20251124") return 0;
    if (day == "20251208") return 7;  // not an answer the calendar gives
    return 2;
  };
  struct Case {
    const char* name;
    base::Date now;
    std::string saturdayGenDate;
    std::optional<VTDayType> expected;
    const char* askedFor;  // "" when the calendar is not asked
  } cases[] = {
      {"Sunday 01:30 is still Saturday", at(2025, 12, 7, 1, 30), "", VTDayType::Saturday, "20251206"},
      {"Sunday 03:00 is Sunday", at(2025, 12, 7, 3, 0), "", VTDayType::Holiday, "20251207"},
      {"Saturday 02:30 is still Friday", at(2025, 12, 6, 2, 30), "", VTDayType::Weekday, "20251205"},
      {"a holiday Monday", at(2025, 11, 24, 10, 0), "", VTDayType::Holiday, "20251124"},
      {"genDate names Saturday on a weekday", at(2025, 12, 3, 12, 0), "20251203", VTDayType::Saturday, ""},
      {"genDate of the service day at 01:00", at(2025, 12, 4, 1, 0), "20251203", VTDayType::Saturday, ""},
      {"genDate of another day", at(2025, 12, 3, 12, 0), "20251202", VTDayType::Weekday, "20251203"},
      {"a calendar answer of no day type", at(2025, 12, 8, 12, 0), "", std::nullopt, "20251208"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the Saturday timetable can carry a genDate. On Wednesday the 3rd the calendar would say
    // weekday, so an answer of Saturday can only have come from genDate.
    base::Value doc = reply({{"平日", {}, ""}, {"土曜", {}, c.saturdayGenDate}, {"休日", {}, ""}});
    VTStationTimetableDocument reader(false);
    reader.load(doc, {});
    // The list is shared by all cases, so dates from the case before have to go first.
    asked.clear();
    // At 1:00 on the 4th the service date is still the 3rd, which matches genDate 20251203 and
    // gives Saturday. A genDate of the 2nd does not match on the 3rd, so the calendar decides.
    EXPECT_EQ(reader.defaultWeek(doc, c.now, calendar), c.expected);
    // Comparing the whole list also shows that the calendar is asked once at most, and not at all
    // when genDate has settled the matter.
    EXPECT_EQ(asked, std::string(c.askedFor).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.askedFor});
  }
}

TEST(VTStationTimetableDocument, NextDepartureAroundThree) {
  std::vector<base::Value> trains;
  // These five times form four groups: 5:00, 23:55, 0:10, and 2:20 with 2:40. The pairs expected
  // below are positions in those groups.
  for (auto [h, m] : std::vector<std::pair<int, int>>{{5, 0}, {23, 55}, {0, 10}, {2, 20}, {2, 40}}) trains.push_back(departure(h, m));
  base::Value doc = reply({{"平日", std::move(trains), ""}});
  VTStationTimetableDocument reader(false);
  reader.load(doc, {});
  const VTDayTimetable* day = reader.day(VTDayType::Weekday);
  ASSERT_NE(day, nullptr);
  struct Case {
    int hour, minute;
    std::pair<int, int> expected;  // group, row
  } cases[] = {
      {4, 0, {0, 0}},     // before the first: the first
      {5, 1, {1, 0}},     // 23:55
      {23, 50, {1, 0}},   // 23:55
      {0, 5, {2, 0}},     // 0:10 of the same service day
      {2, 30, {3, 1}},    // 2:40
      {2, 50, {0, 0}},    // none remains: the first row
      {3, 0, {0, 0}},     // a new service day: 5:00
  };
  for (const auto& c : cases) {
    // Both sides are compared as service day values. At 2:30 the time is 2630: 2:20 is 2620 and
    // gone, 2:40 is 2640 and next, so the answer is group 3, row 1. At 2:50 nothing is left and
    // the first row is returned, not a position past the end.
    EXPECT_EQ(VTStationTimetableDocument::nextDeparture(day, at(2025, 12, 3, c.hour, c.minute)), c.expected)
        << c.hour << ":" << c.minute;
  }
  // A day type without a timetable also gives 0, 0, so that pair does not prove that a departure
  // exists; the day has to be checked before it is used as an index.
  EXPECT_EQ(VTStationTimetableDocument::nextDeparture(nullptr, at(2025, 12, 3, 12, 0)), std::make_pair(0, 0));
}

// A reply's hour or minute may be any number: a departure whose time is no
// time of the service day is left out of the day (no row, no hour group of
// its own), so it is never the next one either, and the others keep their
// places in the reply's list.
TEST(VTStationTimetableDocument, DeparturesAtNoTimeOfTheDayAreLeftOut) {
  // Takes hour and minute as text, so that numbers too large for an int can be put into a reply.
  // Replacing stationTo also drops the destination name.
  auto oddTime = [](const char* hour, const char* minute) {
    base::Value d = departure(0, 0);
    d.set("stationTo", base::Value::dictionary(
                           {{"time", base::Value::dictionary({{"hour", text(hour)}, {"min", text(minute)}})}}));
    return d;
  };
  // The large hours break in different places: 99999999 fits 32 bits until it is multiplied by
  // 100, 99999999999 does not fit them at all, and the last is the largest 64-bit value, so any
  // multiplication overflows. The range must therefore be checked before the time value is worked
  // out. Hour 48 and minute 60 are the first values past the valid ends.
  struct Case {
    const char *hour, *minute;
  } cases[] = {{"99999999", "0"}, {"99999999999", "0"}, {"9223372036854775807", "0"}, {"-1", "10"},
               {"48", "0"},       {"12", "60"},          {"7", "75"},                   {"12", "-5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
    std::vector<base::Value> trains;
    trains.push_back(departure(11, 0));
    trains.push_back(oddTime(c.hour, c.minute));
    trains.push_back(departure(13, 0));
    base::Value doc = reply({{"平日", std::move(trains), ""}});
    VTStationTimetableDocument reader(false);
    reader.load(doc, {});
    const VTDayTimetable* day = reader.day(VTDayType::Weekday);
    ASSERT_NE(day, nullptr);
    // Only 11:00 and 13:00 remain. The count is asserted because the groups are indexed right
    // after.
    ASSERT_EQ(day->groups.size(), 2u);
    EXPECT_EQ(day->groups[0].size(), 1u);
    EXPECT_EQ(day->groups[0][0].index, 0);
    ASSERT_EQ(day->groups[1].size(), 1u);
    // The odd departure keeps its number in the count: 13:00 is still index 2, its place in the
    // reply, and not 1.
    EXPECT_EQ(day->groups[1][0].index, 2);
    // 12:00: 13:00 is next.
    EXPECT_EQ(VTStationTimetableDocument::nextDeparture(day, at(2025, 12, 3, 12, 0)), std::make_pair(1, 0));
    EXPECT_EQ(day->toValue()["timetableDataList"].size(), 2u) << "the mail of the day leaves it out too";
  }
  // The edges of the service day are times of it.
  std::vector<base::Value> edges;
  edges.push_back(oddTime("0", "0"));
  // Hour 47 is the last one accepted, the partner of the 48 refused above.
  edges.push_back(oddTime("47", "59"));
  base::Value doc = reply({{"平日", std::move(edges), ""}});
  VTStationTimetableDocument reader(false);
  reader.load(doc, {});
  ASSERT_NE(reader.day(VTDayType::Weekday), nullptr);
  EXPECT_EQ(reader.day(VTDayType::Weekday)->groups.size(), 2u);
}

// Both maps are shared by all day types and filled in the order of the reply. A mark that is
// already present keeps its first text, and later days only add marks that are new.
TEST(VTStationTimetableDocument, BusDestinationsAndSignLegendsFirstDayTypeWins) {
  auto busDay = [](const std::string& pattern, std::vector<std::pair<std::string, std::string>> marks,
                   std::vector<std::pair<std::string, std::string>> signs) {
    base::Value bound = base::Value::array();
    for (auto& [s, l] : marks) {
      base::Value item = base::Value::dictionary();
      // Without a short name there is no key to store the long name under; this is how the broken
      // element is made.
      if (!s.empty()) item.set("shortName", text(s));
      item.set("longName", text(l));
      bound.append(std::move(item));
    }
    base::Value remarks = base::Value::array();
    for (auto& [c, l] : signs) remarks.append(base::Value::dictionary({{"code", text(c)}, {"longName", text(l)}}));
    return base::Value::dictionary(
        {{"timetableInfo", base::Value::dictionary({{"weekPattern", text(pattern)}})},
         {"boundForList", base::Value::dictionary({{"boundFor", std::move(bound)}})},
         {"signRemarkList", base::Value::dictionary({{"signRemark", std::move(remarks)}})},
         {"timetableDataList", base::Value::dictionary({{"timetableData", base::Value::array()}})}});
  };
  base::Value weeks = base::Value::array();
  for (const char* p : {"平日", "土曜"}) {
    // Bus replies name the direction under direction.name, where the train reply uses
    // directionName.
    weeks.append(base::Value::dictionary({{"weekPattern", text(p)}, {"direction", base::Value::dictionary({{"name", text("新橋駅前行")}})}}));
  }
  base::Value list = base::Value::array();
  // 虎 stands behind the broken element on the weekday and appears again on Saturday with the same
  // long name, so the map holds it either way. 六 has two long names, and the weekday's is the one
  // expected.
  list.append(busDay("平日", {{"無印", "新橋駅前"}, {"六", "六本木駅前"}, {"", "壊れた行"}, {"虎", "虎ノ門"}}, {{"1", "ノンステップ"}}));
  list.append(busDay("土曜", {{"六", "六本木ヒルズ"}, {"虎", "虎ノ門"}}, {{"1", "別の説明"}, {"2", "深夜"}}));
  base::Value doc = base::Value::dictionary(
      {{"trainDoc", base::Value::dictionary(
                        {{"timetableListInfo",
                          base::Value::dictionary({{"stationFrom", base::Value::dictionary({{"name", text("渋谷駅前")}})},
                                                   {"line", base::Value::dictionary({{"name", text("都01")}})},
                                                   {"timetableDirectionWeekList",
                                                    base::Value::dictionary({{"timetableDirectionWeek", std::move(weeks)}})}})},
                         {"timetableList", base::Value::dictionary({{"timetable", std::move(list)}})}})}});
  // The true argument makes the reader use the bus layout, with the stop's name under
  // stationFrom.name and the line's under line.name.
  VTStationTimetableDocument reader(true);
  reader.load(doc, {});
  EXPECT_EQ(reader.stationName(), "渋谷駅前");
  EXPECT_EQ(reader.lineName(), "都01");
  EXPECT_EQ(reader.directionName(VTDayType::Saturday), "新橋駅前行");
  const std::map<std::string, std::string> bound{{"無印", "新橋駅前"}, {"六", "六本木駅前"}, {"虎", "虎ノ門"}};
  EXPECT_EQ(reader.boundForMap(), bound) << "the weekday's long name wins; a broken element ends the weekday's list";
  const std::map<std::string, std::string> signs{{"1", "ノンステップ"}, {"2", "深夜"}};
  // Code 1 keeps the weekday's text although Saturday explains it differently; code 2 exists only
  // on Saturday and is added.
  EXPECT_EQ(reader.signRemarkMap(), signs);
}

// The saved timetables, the history and the settings live in shared objects and in files, so each
// test has to begin with neither holding anything from the one before.
class VTStationTimetableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock keeps the results independent of the day on which the tests run.
    base::useVirtualClock(base::Date(1'765'000'000));
    base::Paths::ensureContainer();
    // The settings file and its last good copy both go before the shared defaults are reset, so
    // that a reload finds neither to read back.
    base::files::remove(base::UserDefaults::standard().path());
    base::files::remove(base::UserDefaults::lastGoodPath(base::UserDefaults::standard().path()));
    base::UserDefaults::resetStandard();
    // The limit tests count up to exactly twenty, so a single entry left over would make the
    // twentieth save fail.
    base::files::remove(VTMyDataManager::sharedManager().storePath());
    VTMyDataManager::setModelName("VeloraTransit");
  }
  void TearDown() override {
    // Pending requests are finished while the run loop can still serve them, and only then is the
    // loop reset.
    tests::finishRequests();
    base::RunLoop::main().reset();
  }
  // The station number tells one timetable from another. The date can vary without making a new
  // one, since DT is left out of the key.
  static base::Value params(int station, const char* date = "20251206") {
    return base::Value::dictionary({{"FC", "300"}, {"SF", std::to_string(station)}, {"D", "1"}, {"DT", date}});
  }
};

// Saving looks for the same pairs first and checks the limit only when there are none, so an
// overwrite works even when the list is full.
TEST_F(VTStationTimetableStoreTest, SavingOverwritesTheSameTimetableAndRefusesATwentyFirst) {
  const VTTimetableKind& kind = VTTimetableKind::train();
  base::Value doc = reply({{"平日", {}, ""}});
  base::Value empty = reply({});
  VTMyDataManager& data = VTMyDataManager::sharedManager();
  // A reply with no days and a value that is no reply at all are both refused with the same
  // message, and neither leaves an entry behind.
  EXPECT_EQ(VTStationTimetableStore::save(kind, params(1), empty), "保存できません");
  EXPECT_EQ(VTStationTimetableStore::save(kind, params(1), base::Value()), "保存できません");
  EXPECT_TRUE(data.timetableResultBookmarkArray().empty());

  EXPECT_EQ(VTStationTimetableStore::save(kind, params(1), doc), "時刻表を保存しました");
  EXPECT_EQ(VTStationTimetableStore::save(kind, params(1, "20251207"), doc), "保存されていた時刻表を上書きしました")
      << "the key has no date";
  ASSERT_EQ(data.timetableResultBookmarkArray().size(), 1u);
  // The pairs are stored as one text. The date must be missing from it, or the same timetable
  // opened on another day would be saved as a second entry.
  EXPECT_EQ(data.timetableResultBookmarkArray().front()->valueForKey("params").text().find("DT"), std::string::npos);
  // Station 1 is already saved, so 2 to 20 bring the list to exactly twenty.
  for (int i = 2; i <= 20; ++i) ASSERT_EQ(VTStationTimetableStore::save(kind, params(i), doc), "時刻表を保存しました");
  EXPECT_EQ(VTStationTimetableStore::save(kind, params(21), doc), "保存件数が上限に達しています");
  EXPECT_EQ(VTStationTimetableStore::save(kind, params(7), doc), "保存されていた時刻表を上書きしました")
      << "a full list still takes an overwrite";
  EXPECT_EQ(data.timetableResultBookmarkArray().size(), 20u);

  // The silent update touches only a saved timetable of the same pairs.
  EXPECT_TRUE(VTStationTimetableStore::updateBookmark(kind, params(3, "20260101"), doc));
  // Station 30 was never saved; the update reports false and adds no entry.
  EXPECT_FALSE(VTStationTimetableStore::updateBookmark(kind, params(30), doc));
}

// Unlike saving, the history never refuses: the newest entry goes to the front and the oldest
// drops off the end.
TEST_F(VTStationTimetableStoreTest, HistoryKeepsTheNewestOfEachAndTwentyAtMost) {
  const VTTimetableKind& kind = VTTimetableKind::train();
  base::Value doc = reply({{"平日", {}, ""}});
  // The twenty-first entry pushes out station 1, which leaves 2 to 21.
  for (int i = 1; i <= 21; ++i) ASSERT_TRUE(VTStationTimetableStore::recordHistory(kind, params(i), doc));
  // Station 5 is still in the list and comes again with another date. It moves to the front
  // instead of being added, so the size stays at twenty and nothing else drops out.
  ASSERT_TRUE(VTStationTimetableStore::recordHistory(kind, params(5, "20251231"), doc));
  auto history = VTMyDataManager::sharedManager().timetableResultHistoryArray();
  ASSERT_EQ(history.size(), 20u);
  auto sf = [](const std::shared_ptr<VTStoredObject>& entry) { return entry->valueForKey("params").text(); };
  EXPECT_NE(sf(history.front()).find("SF=5"), std::string::npos) << "the same timetable again moves to the top";
  // The trailing & matters: without it, SF=1 would also match stations 10 to 19, which are still
  // in the list.
  for (const auto& entry : history) EXPECT_EQ(sf(entry).find("SF=1&"), std::string::npos) << "the oldest went";
}
