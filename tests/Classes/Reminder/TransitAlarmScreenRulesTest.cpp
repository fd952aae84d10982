// The alarm screen's rules: the points of a route by group id, the lead
// times a row keeps when it is drawn and those a tap offers, over a table of
// times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/VTTransitAlarmPoint.h"
#include "Reminder/VTTransitAlarmViewController.h"
#include "ReminderTestSupport.h"

namespace {

using rm::at;
using Point = VTTransitAlarmPoint;
using Screen = VTTransitAlarmViewController;

// A leg on 2 June 2025 (day `toDay` at its end) with a group id.
std::string leg(const std::string& group, const std::string& line, const std::string& from, const char* dep,
                const std::string& to, const char* arr, int toDay = 2) {
  auto station = [](const std::string& name, const char* hhmm, int day) {
    return R"({"stationName": {"~T": ")" + name + R"("}, "date": {"year": {"~T": "2025"}, "month": {"~T": "6"}, "day": {"~T": ")" +
           std::to_string(day) + R"("}}, "time": {"hour": {"~T": ")" + std::string(hhmm, 2) + R"("}, "min": {"~T": ")" +
           std::string(hhmm + 3, 2) + R"("}}})";
  };
  std::string attrs = group.empty() ? "" : R"("~A": {"groupId": ")" + group + R"("}, )";
  return "{" + attrs + R"("lineName": {"~T": ")" + line + R"("}, "stationFrom": )" + station(from, dep, 2) +
         R"(, "stationTo": )" + station(to, arr, toDay) + "}";
}

base::Value route(const std::vector<std::string>& legs) {
  std::string list;
  for (const auto& l : legs) list += (list.empty() ? "" : ",") + l;
  return rm::json(R"({"lineList": {"line": [)" + list + "]}}");
}

TEST(TransitAlarmPoints, TwoTrainsGiveDepartureTransferArrival) {
  const base::Value points = Screen::getAlarmList(
      route({leg("1", "中央線", "新宿", "09:00", "東京", "09:14"), leg("2", "丸ノ内線", "東京", "09:20", "大手町", "09:23")}));
  ASSERT_EQ(points.size(), 3u);
  const Point d(points[0]), t(points[1]), a(points[2]);
  EXPECT_EQ(d.type(), "DEPARTURE");
  EXPECT_EQ(d.stationName(), "新宿");
  EXPECT_EQ(*d.departureTime(), at(9, 0));
  EXPECT_FALSE(d.arrivalTime());
  EXPECT_EQ(d.nextLineName(), "中央線");
  EXPECT_EQ(d.setTime(), "10");
  EXPECT_EQ(t.type(), "TRANSFER");
  EXPECT_EQ(t.stationName(), "東京");
  EXPECT_EQ(*t.arrivalTime(), at(9, 14));
  EXPECT_EQ(*t.departureTime(), at(9, 20));
  EXPECT_EQ(t.nextLineName(), "丸ノ内線");
  EXPECT_EQ(t.setTime(), "1");
  EXPECT_EQ(a.type(), "ARRIVAL");
  EXPECT_EQ(a.stationName(), "大手町");
  EXPECT_EQ(*a.arrivalTime(), at(9, 23));
  EXPECT_FALSE(a.departureTime());
  EXPECT_EQ(a.setTime(), "1");
}

TEST(TransitAlarmPoints, OneTrainUnderTwoNamesMakesNoTransfer) {
  const base::Value through = Screen::getAlarmList(
      route({leg("7", "東海道線", "東京", "09:05", "品川", "09:13"), leg("7", "横須賀線", "品川", "09:14", "大船", "09:55"),
             leg("8", "江ノ電", "大船", "10:00", "鎌倉", "10:20")}));
  ASSERT_EQ(through.size(), 3u);
  EXPECT_EQ(Point(through[1]).stationName(), "大船");
  // One leg: departure and arrival; no legs: nothing. Legs without group ids
  // are different trains.
  EXPECT_EQ(Screen::getAlarmList(route({leg("1", "山手線", "東京", "09:00", "品川", "09:12")})).size(), 2u);
  EXPECT_EQ(Screen::getAlarmList(route({})).size(), 0u);
  EXPECT_EQ(Screen::getAlarmList(route({leg("", "徒歩", "A", "09:00", "B", "09:05"), leg("", "徒歩", "B", "09:06", "C", "09:09")}))
                .size(),
            3u);
  // A leg past midnight reads its arrival on its own day.
  const base::Value night = Screen::getAlarmList(route({leg("1", "終電", "新宿", "23:50", "高尾", "00:40", 3)}));
  EXPECT_EQ(*Point(night[1]).arrivalTime(), at(0, 40, 0, 3));
}

TEST(TransitAlarmLeadTimes, TheRowKeepsTheLargestChoiceStillAhead) {
  // Departure at 9:00; transfer arrival at 9:14 after the previous departure 9:00.
  const base::Value points = base::Value::array({
      rm::point(Point::kTypeDeparture, "新宿", at(9, 0), std::nullopt, "中央線", "10"),
      rm::point(Point::kTypeTransfer, "東京", at(9, 20), at(9, 14), "丸ノ内線", "1"),
  });
  struct Case {
    base::Date now;
    std::size_t row;
    std::optional<std::string> largest;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {at(8, 0), 0, "30", {"5", "10", "15", "30"}},
      {at(8, 48), 0, "10", {"5", "10"}},              // 12 minutes before
      {at(8, 53), 0, "5", {"5"}},                     // 7 minutes before: "10" is lowered to "5"
      {at(8, 55), 0, std::nullopt, {}},               // exactly 5 before: no longer "before"
      {at(8, 56), 0, std::nullopt, {}},               // 4 minutes before: "0", no notice
      {at(8, 0), 1, "10", {"1", "3", "5", "10"}},
      {at(9, 10, 30), 1, "3", {"1", "3"}},
      {at(9, 13, 30), 1, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.now.secondsSince1970());
    EXPECT_EQ(Screen::largestPossible(points, c.row, c.now), c.largest);
    EXPECT_EQ(Screen::possibleChoices(points, c.row, c.now), c.offered);
  }
}

TEST(TransitAlarmLeadTimes, ATransferRingsOnlyAfterThePreviousDeparture) {
  // The previous point departs 2 minutes, then 1 minute, before this arrival.
  for (auto [previous, offered] : {std::pair{at(9, 12), std::vector<std::string>{"1"}},
                                   std::pair{at(9, 13), std::vector<std::string>{}}}) {
    const base::Value points = base::Value::array({
        rm::point(Point::kTypeDeparture, "新宿", previous, std::nullopt, "中央線", "10"),
        rm::point(Point::kTypeArrival, "東京", std::nullopt, at(9, 14), "", "1"),
    });
    EXPECT_EQ(Screen::possibleChoices(points, 1, at(8, 0)), offered);
    // The draw rule looks at now only.
    EXPECT_EQ(Screen::largestPossible(points, 1, at(8, 0)), "10");
  }
}

}  // namespace
