// The routes a traveller is given on the shipped network (December 2026 and
// January 2027): the latest departure that still arrives, and the date and
// time searched in the reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineSupport.h"

namespace {

using namespace enginetest;

// Codes of Resources/localdata.sql.
constexpr const char* kTokyo = "20001";
constexpr const char* kShinjuku = "20015";
constexpr const char* kHachioji = "20049";
constexpr const char* kAoyamaItchome = "20088";

base::Value ask(Params params) {
  params.emplace("SR", "0");
  return reply(params.count("FC") ? params.at("FC") : "100", params);
}

// "H:MM-H:MM" of a route.
std::string times(const base::Value& route) { return clock(route["departureTime"]) + "-" + clock(route["arrivalTime"]); }

// Minutes since 2000-01-01 00:00 of a node with date and time.
int absolute(const base::Value& node) {
  int y = number(node["date"]["year"]), m = number(node["date"]["month"]);
  const int d = number(node["date"]["day"]);
  // Days from the civil date (March-based year).
  y -= m <= 2;
  const int era = y / 400, yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 730425;
  return days * 1440 + at(node);
}

TEST(RouteChoicesTest, TheLastTrainAndArriveByAnswerTheLatestDepartureThatStillArrives) {
  struct Case {
    Params params;
    const char* head;  // the first route's times
    const char* day;   // the date it leaves on
  } cases[] = {
      // 銀座線 23:41 to 赤坂見附, 丸ノ内線, 中央線 to 八王子 at 0:47: not the 23:36.
      {{{"FC", "200"}, {"SF", kAoyamaItchome}, {"ST", kHachioji}, {"DT", "20261218"}}, "23:41-0:47", "2026-12-18"},
      // By 0:50 on the Saturday service night the same train is the last that arrives.
      {{{"SR", "1"}, {"SF", kAoyamaItchome}, {"ST", kHachioji}, {"DT", "20261220"}, {"TM", "0050"}},
       "23:41-0:50",
       "2026-12-19"},
  };
  for (const auto& c : cases) {
    const auto doc = ask(c.params);
    ASSERT_EQ(status(doc), 0);
    const auto main = mainRoutes(doc);
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(times(*main[0]), c.head);
    EXPECT_EQ(day((*main[0])["departureTime"]), c.day);
    EXPECT_EQ(number((*main[0])["transfer"]), 2);
    for (const auto* r : main) EXPECT_LE(absolute((*r)["departureTime"]), absolute((*main[0])["departureTime"]));
  }
}

TEST(RouteChoicesTest, TheReplyNamesTheDateAndTimeSearched) {
  struct Case {
    Params params;
    const char* date;
    const char* time;
  } cases[] = {
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20261218"}, {"TM", "1005"}}, "2026-12-18", "10:05"},
      // After midnight: the date asked, not the service day the trains run on.
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20261220"}, {"TM", "0050"}, {"SR", "1"}}, "2026-12-20", "0:50"},
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20270111"}, {"TM", "0300"}, {"SR", "3"}}, "2027-01-11", "3:00"},
      {{{"FC", "200"}, {"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20270105"}, {"TM", "0"}}, "2027-01-05", "0:00"},
  };
  for (const auto& c : cases) {
    const auto doc = ask(c.params);
    ASSERT_EQ(status(doc), 0);
    const auto& condition = doc["trainDoc"]["condition"];
    EXPECT_EQ(day(condition), c.date);
    EXPECT_EQ(clock(condition), c.time);
  }
}

}  // namespace
