// The routes a traveller is given on the shipped network (December 2026 and
// January 2027): through via stations, the latest departure that still
// arrives, by fare, without a night in a closed station, and the date and time
// searched in the reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineSupport.h"

namespace {

using namespace enginetest;

// Codes of Resources/localdata.sql.
constexpr const char* kTokyo = "20001";
constexpr const char* kShimbashi = "20003";
constexpr const char* kTamachi = "20005";
constexpr const char* kShinagawa = "20007";
constexpr const char* kShibuya = "20012";
constexpr const char* kShinjuku = "20015";
constexpr const char* kHachioji = "20049";
constexpr const char* kWarabi = "20058";
constexpr const char* kMitsukoshimae = "20081";
constexpr const char* kGinza = "20084";
constexpr const char* kAkasakaMitsuke = "20087";
constexpr const char* kAoyamaItchome = "20088";
constexpr const char* kShinKoenji = "20106";
constexpr const char* kKeiseiUeno = "20108";
constexpr const char* kNaritaAirport = "20116";

base::Value ask(Params params) {
  params.emplace("SR", "0");
  return reply(params.count("FC") ? params.at("FC") : "100", params);
}

// "H:MM-H:MM" of a route, and its line names joined by "/".
std::string times(const base::Value& route) { return clock(route["departureTime"]) + "-" + clock(route["arrivalTime"]); }
std::string lineNames(const base::Value& route) {
  std::string out;
  for (const auto& l : lines(route)) out += (out.empty() ? "" : "/") + text(l["lineName"]);
  return out;
}

// The route passes the station: a line entry starts, ends or stops there.
bool passesThrough(const base::Value& route, const std::string& name) {
  for (const auto& l : lines(route)) {
    if (text(l["stationFrom"]["stationName"]) == name || text(l["stationTo"]["stationName"]) == name) return true;
    for (const auto& [station, type] : enginetest::passes(l)) {
      if (station == name && type == "stop") return true;
    }
  }
  return false;
}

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

// A wait in a station across 03:00, when the service day changes.
bool waitsOvernight(const base::Value& route) {
  const auto& ls = lines(route);
  for (std::size_t i = 1; i < ls.size(); ++i) {
    const int arrived = absolute(ls[i - 1]["stationTo"]) - 180, leaves = absolute(ls[i]["stationFrom"]) - 180;
    if (arrived / 1440 < leaves / 1440) return true;
  }
  return false;
}

TEST(RouteChoicesTest, ATrainThroughAViaStationIsOneRideThroughIt) {
  struct Case {
    const char* from;
    const char* to;
    const char* via;
    const char* viaName;
    const char* time;
    const char* route;  // a route the reply must hold: its times, lines and fare
    const char* lines;
    int fare;
  } cases[] = {
      // The 外回り through 渋谷 instead of two changes by the subway.
      {kTokyo, kShinjuku, kShibuya, "渋谷", "1000", "10:03-10:32", "JR山手線", 210},
      // The 銀座線 straight through 銀座.
      {kAkasakaMitsuke, kMitsukoshimae, kGinza, "銀座", "1208", "12:08-12:20", "東京メトロ銀座線", 180},
      {kShimbashi, kShinjuku, kShibuya, "渋谷", "1000", "10:01-10:28", "JR山手線", 210},
      // Not a のぞみ hop to 品川, nor a change there onto the train already ridden.
      {kTokyo, kShinjuku, kShinagawa, "品川", "1000", "10:03-10:32", "JR山手線", 210},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " via " + c.viaName);
    const auto doc = ask({{"SF", c.from}, {"ST", c.to}, {"SV1", c.via}, {"DT", "20261218"}, {"TM", c.time}});
    ASSERT_EQ(status(doc), 0);
    const base::Value* through = nullptr;
    for (const auto* r : mainRoutes(doc)) {
      EXPECT_TRUE(passesThrough(*r, c.viaName)) << times(*r) << " " << lineNames(*r);
      for (const auto& l : lines(*r)) EXPECT_EQ(text(l["lineName"]).find("のぞみ"), std::string::npos);
      if (times(*r) == c.route && lineNames(*r) == c.lines) through = r;
    }
    if (!through) {
      ADD_FAILURE() << "no " << c.route << " " << c.lines;
      continue;
    }
    EXPECT_EQ(number((*through)["transfer"]), 0);
    EXPECT_EQ(number((*through)["fare"]), c.fare);
    // No route leaves no later and arrives no sooner than the train through
    // the via station with more changes, nor changes there onto its own line.
    for (const auto* r : mainRoutes(doc)) {
      const bool noBetter = absolute((*r)["departureTime"]) <= absolute((*through)["departureTime"]) &&
                            absolute((*r)["arrivalTime"]) >= absolute((*through)["arrivalTime"]);
      EXPECT_FALSE(noBetter && number((*r)["transfer"]) > 0) << times(*r) << " " << lineNames(*r);
      const auto& ls = lines(*r);
      for (std::size_t i = 1; i < ls.size(); ++i) {
        EXPECT_FALSE(text(ls[i - 1]["stationTo"]["stationName"]) == c.viaName &&
                     text(ls[i - 1]["lineName"]) == text(ls[i]["lineName"]) &&
                     attr(ls[i - 1], "groupId") != attr(ls[i], "groupId"))
            << times(*r) << " " << lineNames(*r);
      }
    }
  }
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

TEST(RouteChoicesTest, AFareOrderSearchesForTheCheapWaysAndKeepsTheFirstOrLastTrain) {
  // The 京成本線 at 1,050 yen heads the list, the スカイライナー after it.
  const auto byFare = ask({{"SF", kKeiseiUeno}, {"ST", kNaritaAirport}, {"DT", "20261218"}, {"TM", "1000"}, {"RP", "1"}});
  ASSERT_EQ(status(byFare), 0);
  const auto main = mainRoutes(byFare);
  ASSERT_GE(main.size(), 3u);
  EXPECT_EQ(times(*main[0]), "10:00-11:15");
  EXPECT_EQ(lineNames(*main[0]), "京成本線");
  EXPECT_EQ(number((*main[0])["fare"]), 1050);
  for (std::size_t i = 1; i < main.size(); ++i) EXPECT_LE(number((*main[i - 1])["fare"]), number((*main[i])["fare"]));
  EXPECT_TRUE(std::any_of(main.begin(), main.end(), [](const auto* r) {
    return lineNames(*r).rfind("スカイライナー", 0) == 0 && times(*r) == "10:00-10:44";
  }));

  // Whatever the order, a first-train search starts with the first train and
  // a last-train search with the last one.
  struct Case {
    Params params;
    const char* departs;
  } cases[] = {
      {{{"SR", "3"}, {"SF", kWarabi}, {"ST", kShinKoenji}, {"DT", "20270111"}, {"TM", "0300"}, {"RP", "1"}}, "4:29"},
      {{{"FC", "200"}, {"SF", kShibuya}, {"ST", kTamachi}, {"DT", "20270105"}, {"RP", "2"}}, "0:14"},
  };
  for (const auto& c : cases) {
    const auto doc = ask(c.params);
    ASSERT_EQ(status(doc), 0);
    EXPECT_EQ(clock((*mainRoutes(doc)[0])["departureTime"]), c.departs);
  }
}

TEST(RouteChoicesTest, NoRouteSpendsTheNightInAStationWhenTheFirstTrainsArriveAsSoon) {
  // After midnight: the 00:40 to 大崎 and a four-hour wait there would arrive
  // at 04:49; leaving 渋谷 at 04:42 arrives at 05:01.
  const auto doc = ask({{"SF", kShibuya}, {"ST", kTamachi}, {"DT", "20270106"}, {"TM", "0009"}});
  ASSERT_EQ(status(doc), 0);
  bool firstTrain = false;
  for (const auto& r : routes(doc)) {
    EXPECT_FALSE(waitsOvernight(r)) << times(r) << " " << lineNames(r);
    firstTrain |= times(r) == "4:42-5:01";
  }
  EXPECT_TRUE(firstTrain);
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

// PN asks for a number of main routes, at most ten: a number past what an
// int holds asks for ten as well, and is answered like any other search.
TEST(RouteChoicesTest, TheRoutesAskedForAreAtMostTen) {
  for (const char* pn : {"1", "3", "10", "11", "2222222222223", "1e300"}) {
    SCOPED_TRACE(std::string("PN ") + pn);
    const auto doc = ask({{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20261218"}, {"TM", "1005"}, {"PN", pn}});
    ASSERT_EQ(status(doc), 0);
    const std::size_t main = mainRoutes(doc).size();
    EXPECT_GE(main, 1u);
    EXPECT_LE(main, static_cast<std::size_t>(std::min(10.0, std::stod(pn))));
  }
}

}  // namespace
