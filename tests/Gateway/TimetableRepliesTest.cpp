// Station timetables, one train, the one-train timetable of a route leg and
// the bus replies, against the timetable data and the station database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "Base/Sqlite.h"
#include "BuildPaths.h"
#include "EngineSupport.h"

namespace {

using namespace enginetest;

const base::Array& trains(const base::Value& doc) {
  return doc["trainDoc"]["lineTimetable"]["timetableTrainDataList"]["timetableTrainData"].items();
}

// Station rows of a one-train reply (a station between two lines once).
std::vector<std::string> rows(const base::Value& doc) {
  std::vector<std::string> out;
  int last = -1;
  for (const auto& line : doc["trainDoc"]["lineTimetable"]["timetableLineInfoList"]["timetableLineInfo"].items()) {
    for (const auto& s : line["timetableStationInfoList"]["timetableStationInfo"].items()) {
      const int row = static_cast<int>(s["~A"]["groupId"].intValue());
      if (row == last) continue;
      last = row;
      out.push_back(text(s["station"]["stationName"]));
    }
  }
  return out;
}

// The departure (else arrival) time of a train's entry at a row.
std::string timeAt(const base::Value& entry, const char* type) {
  for (const auto& t : entry["arrivalDepartureTime"].items()) {
    if (attr(t, "type") == type) return clock(t);
  }
  return "";
}

TEST(StationTimetableTest, DirectionsOfEveryStationAreThoseOfTheStationDatabase) {
  auto db = base::sql::Database::open(std::string(build::kBuildResourceDir) + "/localdata.db",
                                      base::sql::Database::Mode::ReadOnly);
  ASSERT_TRUE(db);
  std::map<std::pair<std::string, std::string>, std::set<std::string>> expected;  // (station code, line) -> directions
  {
    auto q = db->prepare("SELECT code, line_id, direction FROM rosen_direction");
    while (q->step()) {
      std::stringstream names(q->text(2));
      std::string name;
      // The engine numbers a line without the database's leading zeros.
      const std::string line = std::to_string(std::stoi(q->text(1)));
      while (std::getline(names, name, ';')) expected[{q->text(0), line}].insert(name);
    }
  }
  std::map<std::string, std::string> lineIds;  // name -> id
  for (const auto& l : engine().network().lines) lineIds[l.name] = l.id;

  auto stations = db->prepare("SELECT name, code FROM station");
  int checked = 0;
  while (stations->step()) {
    const std::string name = stations->text(0), code = stations->text(1);
    SCOPED_TRACE(name);
    const auto doc = reply("301", {{"SF", name}});
    ASSERT_EQ(status(doc), 0);
    const auto& entry = doc["trainDoc"]["timetableStationInfoList"]["timetableStationInfo"][0];
    EXPECT_EQ(attr(entry["station"], "code"), code);
    std::map<std::pair<std::string, std::string>, std::set<std::string>> got;
    for (const auto& line : entry["lineStationInfoList"]["lineStationInfo"].items()) {
      const std::string id = lineIds[text(line["line"]["lineName"])];
      for (const auto& d : line["direction"].items()) {
        got[{code, id}].insert(text(d["directionName"]));
        EXPECT_EQ(attr(d, "code").substr(0, 4), id);
      }
    }
    for (const auto& [key, names] : expected) {
      if (key.first == code) {
        EXPECT_EQ(got[key], names) << "line " << key.second;
      }
    }
    ++checked;
  }
  EXPECT_GE(checked, 146);
  EXPECT_EQ(status(reply("301", {{"SF", "どこにもない駅"}})), 1);
}

// "yyyy-mm-dd" of a timetable's genDate.
std::string genDate(const base::Value& timetable) {
  const auto& gen = timetable["timetableInfo"]["genDate"];
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", number(gen["year"]), number(gen["month"]), number(gen["day"]));
  return date;
}

TEST(StationTimetableTest, WeekdaySaturdayAndHolidayTimetablesOfALine) {
  // 中央線快速 at 東京 towards 高尾, asked at noon on Monday 2 June 2025.
  const auto doc = replyAt("300", {{"SF", "20001"}, {"D", "10020"}, {"DT", "20250602"}}, "20250602", 12, 0);
  ASSERT_EQ(status(doc), 0);
  const auto& info = doc["trainDoc"]["timetableListInfo"];
  EXPECT_EQ(text(info["station"]["stationName"]), "東京");
  EXPECT_EQ(text(info["line"]["lineName"]), "JR中央線快速");
  const auto& weeks = info["timetableDirectionWeekList"]["timetableDirectionWeek"].items();
  ASSERT_EQ(weeks.size(), 3u);
  const char* patterns[] = {"平日", "土曜", "休日"};
  const char* dates[] = {"2025-06-02", "2025-06-07", "2025-06-08"};
  const auto& timetables = doc["trainDoc"]["timetableList"]["timetable"].items();
  ASSERT_EQ(timetables.size(), 3u);
  for (int w = 0; w < 3; ++w) {
    SCOPED_TRACE(patterns[w]);
    EXPECT_EQ(text(weeks[w]["weekPattern"]), patterns[w]);
    EXPECT_EQ(text(weeks[w]["directionName"]), "高尾方面");
    EXPECT_EQ(attr(weeks[w], "status"), "0");
    const auto& t = timetables[w];
    EXPECT_EQ(text(t["timetableInfo"]["weekPattern"]), patterns[w]);
    EXPECT_EQ(genDate(t), dates[w]);
    EXPECT_TRUE(t["timetableInfo"]["revisionDate"]["year"].isPresent());
    const auto& deps = t["timetableDataList"]["timetableData"].items();
    ASSERT_GT(deps.size(), 150u);
    // First train 4:39, 始発 here, to 高尾; the last ones after midnight.
    EXPECT_EQ(clock(deps.front()["stationTo"]), "4:39");
    EXPECT_EQ(text(deps.front()["trainNote"]), "始発");
    EXPECT_EQ(text(deps.front()["stationTo"]["stationName"]), "高尾");
    EXPECT_EQ(number(deps.back()["stationTo"]["time"]["hour"]), 0);
    int previous = 0;
    for (const auto& d : deps) {
      int m = at(d["stationTo"]);
      if (m < 180) m += 1440;
      EXPECT_GE(m, previous);
      previous = m;
    }
  }
  // Weekday trains pass 高円寺; a departure's key opens the train's stops.
  const auto& weekday = timetables[0]["timetableDataList"]["timetableData"].items();
  const auto train = reply("315", {{"TX", text(weekday.front()["trainTimetableKey"])}, {"SF", "20001"}, {"DW", "0"}});
  ASSERT_EQ(status(train), 0);
  const auto stops = rows(train);
  ASSERT_EQ(stops.size(), 24u);
  EXPECT_EQ(stops.front(), "東京");
  EXPECT_EQ(stops.back(), "高尾");
  const auto& column = trains(train)[0];
  EXPECT_EQ(timeAt(column["timetableTrainStationInfo"][0], "departure"), "4:39");
  EXPECT_EQ(attr(column["timetableTrainStationInfo"][6], "type"), "skip");  // 高円寺
  EXPECT_EQ(text(column["kind"]), "快速");
  EXPECT_EQ(text(column["startingStation"]), "東京");
  EXPECT_EQ(text(column["boundFor"]), "高尾");

  EXPECT_NE(status(reply("300", {{"SF", "20001"}, {"D", "99990"}})), 0);
  EXPECT_EQ(status(reply("315", {{"TX", "bogus"}})), 3);
  EXPECT_EQ(status(reply("315", {{"TX", text(weekday.front()["trainTimetableKey"])}, {"SF", "20141"}})), 1);
}

// Each day's timetable is dated with the first day from the asked one that
// runs it, and the app takes the timetable dated with its own service date
// as today's (and counts down to its trains). Until 03:00 the service day of
// the evening before still runs: its timetable carries that day's date, so
// that a timetable fetched after midnight counts down to the night's trains.
TEST(StationTimetableTest, TheRunningServiceDaysTimetableCarriesItsDate) {
  struct Case {
    const char* what;
    const char* asked;  // DT, "" for none
    const char* today;  // the device's date and time of the request
    int hour, minute;
    const char* weekday;
    const char* saturday;
    const char* holiday;
  } cases[] = {
      {"Sunday 00:10, Saturday night's trains still run", "20261220", "20261220", 0, 10, "2026-12-21", "2026-12-19",
       "2026-12-20"},
      {"Sunday 02:59", "20261220", "20261220", 2, 59, "2026-12-21", "2026-12-19", "2026-12-20"},
      {"Sunday 03:00, Sunday's service", "20261220", "20261220", 3, 0, "2026-12-21", "2026-12-26", "2026-12-20"},
      {"no date asked, Sunday 00:10", "", "20261220", 0, 10, "2026-12-21", "2026-12-19", "2026-12-20"},
      {"Tuesday 01:00, Monday night", "20261222", "20261222", 1, 0, "2026-12-21", "2026-12-26", "2026-12-27"},
      {"asked for Saturday on Saturday evening, reloaded after midnight", "20261219", "20261220", 0, 10, "2026-12-21",
       "2026-12-19", "2026-12-20"},
      {"asked for a later Sunday after midnight", "20261227", "20261220", 0, 10, "2026-12-28", "2027-01-02",
       "2026-12-27"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Params params{{"SF", "20001"}, {"D", "10010"}};
    if (*c.asked) params["DT"] = c.asked;
    const auto doc = replyAt("300", params, c.today, c.hour, c.minute);
    ASSERT_EQ(status(doc), 0);
    const auto& timetables = doc["trainDoc"]["timetableList"]["timetable"].items();
    ASSERT_EQ(timetables.size(), 3u);
    EXPECT_EQ(genDate(timetables[0]), c.weekday);
    EXPECT_EQ(genDate(timetables[1]), c.saturday);
    EXPECT_EQ(genDate(timetables[2]), c.holiday);
  }

  // Saturday night's 0:15 at 東京 is a train of the Saturday service day:
  // its key opens that train, which left on the night of the 19th.
  const auto doc = replyAt("300", {{"SF", "20001"}, {"D", "10010"}, {"DT", "20261220"}}, "20261220", 0, 10);
  const auto& saturday = doc["trainDoc"]["timetableList"]["timetable"][1]["timetableDataList"]["timetableData"].items();
  const auto late = std::find_if(saturday.begin(), saturday.end(), [](const base::Value& d) { return clock(d["stationTo"]) == "0:15"; });
  ASSERT_NE(late, saturday.end());
  const std::string key = text((*late)["trainTimetableKey"]);
  EXPECT_NE(key.find("-20261219"), std::string::npos) << key;
  EXPECT_EQ(status(reply("315", {{"TX", key}, {"SF", "20001"}})), 0);
}

TEST(StationTimetableTest, NamedTrainsCarryTheirNumber) {
  const auto doc = reply("300", {{"SF", "20001"}, {"D", "20010"}, {"DT", "20250602"}});
  ASSERT_EQ(status(doc), 0);
  const auto& first = doc["trainDoc"]["timetableList"]["timetable"][0]["timetableDataList"]["timetableData"][0];
  EXPECT_EQ(text(first["kind"]), "のぞみ");
  const auto train = reply("315", {{"TX", text(first["trainTimetableKey"])}});
  const auto& column = trains(train)[0];
  EXPECT_EQ(text(column["kind"]), "のぞみ");
  EXPECT_EQ(text(column["trainGo"]), "1");
  // Platforms of the stops where it calls.
  EXPECT_FALSE(column["timetableTrainStationInfo"][0]["arrivalDepartureTime"][0]["platformNumber"]["~T"].text().empty());
}

// A loop line's train names no end station: as on a printed timetable it is
// headed by the next two big stations it runs to, which change along the
// loop, and a train that ends before it comes round again names where it
// ends. Its kind is the line's only one, 各駅停車. The list, the departure's
// detail and mail, the one-train timetable and a route's leg read the same.
TEST(StationTimetableTest, LoopTrainsAreHeadedByTheNextBigStations) {
  struct Case {
    const char* station;
    const char* direction;  // D
    const char* heading;
  } cases[] = {
      {"20001", "10010", "品川・渋谷方面"},  // 東京, 外回り
      {"20001", "10011", "上野・池袋方面"},  // 東京, 内回り
      {"20012", "10010", "新宿・池袋方面"},  // 渋谷, 外回り
      {"20015", "10011", "渋谷・品川方面"},  // 新宿, 内回り
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.station) + " " + c.direction);
    const auto doc = replyAt("300", {{"SF", c.station}, {"D", c.direction}, {"DT", "20261216"}}, "20261216", 12, 0);
    ASSERT_EQ(status(doc), 0);
    const auto& week = doc["trainDoc"]["timetableListInfo"]["timetableDirectionWeekList"]["timetableDirectionWeek"][0];
    EXPECT_TRUE(text(week["directionName"]) == "外回り" || text(week["directionName"]) == "内回り")
        << "the direction keeps the name the station's directions give it";
    std::map<std::string, int> destinations;
    for (const auto& t : doc["trainDoc"]["timetableList"]["timetable"].items()) {
      for (const auto& d : t["timetableDataList"]["timetableData"].items()) {
        EXPECT_EQ(text(d["kind"]), "各駅停車");
        ++destinations[text(d["stationTo"]["stationName"])];
      }
    }
    std::set<std::string> named;
    for (const auto& [name, count] : destinations) named.insert(name);
    // The last trains go in at 池袋 and 大崎.
    EXPECT_EQ(named, (std::set<std::string>{c.heading, "池袋", "大崎"}));
    EXPECT_GT(destinations[c.heading], 300) << "all but the last trains go round";
  }

  // The daytime 外回り at 東京: its stops name the heading from 東京, and its
  // heading from 渋谷 when asked from there.
  const auto doc = replyAt("300", {{"SF", "20001"}, {"D", "10010"}, {"DT", "20261216"}}, "20261216", 12, 0);
  const auto& noon = doc["trainDoc"]["timetableList"]["timetable"][0]["timetableDataList"]["timetableData"].items();
  const auto train = std::find_if(noon.begin(), noon.end(), [](const base::Value& d) { return number(d["stationTo"]["time"]["hour"]) == 12; });
  ASSERT_NE(train, noon.end());
  const std::string key = text((*train)["trainTimetableKey"]);
  EXPECT_EQ(text(trains(reply("315", {{"TX", key}, {"SF", "20001"}}))[0]["boundFor"]), "品川・渋谷方面");
  EXPECT_EQ(text(trains(reply("315", {{"TX", key}, {"SF", "20012"}}))[0]["boundFor"]), "新宿・池袋方面");

  // A route's leg on the loop: the kind and heading the boarding screen and
  // the route's rows show, and the same on the leg's one-train timetable.
  const auto route = search({{"SF", "20007"}, {"ST", "20012"}, {"DT", "20261216"}, {"TM", "1200"}});
  ASSERT_EQ(status(route), 0);
  const auto& leg = lines(*mainRoutes(route)[0])[0];
  ASSERT_EQ(text(leg["lineName"]), "JR山手線");
  EXPECT_EQ(text(leg["kind"]), "各駅停車");
  EXPECT_EQ(text(leg["boundFor"]), "渋谷・新宿方面");
  const auto legTimetable =
      reply("101", {{"TX", "00000000" + attr(leg["extTimetableLink"], "key") + "0000000F000F"}});
  ASSERT_EQ(status(legTimetable), 0);
  for (const auto& column : trains(legTimetable)) {
    if (attr(column, "selected") == "true") {
      EXPECT_EQ(text(column["boundFor"]), "渋谷・新宿方面");
    }
  }

  // The last trains of the night end short of a lap: their heading gives way
  // to the station they end at, also on a route.
  const auto late = search({{"SF", "20012"}, {"ST", "20019"}, {"DT", "20261216"}, {"TM", "0020"}, {"SR", "0"}});
  ASSERT_EQ(status(late), 0);
  const auto& lateLeg = lines(*mainRoutes(late)[0])[0];
  ASSERT_EQ(text(lateLeg["lineName"]), "JR山手線");
  EXPECT_EQ(text(lateLeg["boundFor"]), "池袋");
}

TEST(LegTimetableTest, TheLegsTrainBesideTheTrainsAroundIt) {
  const auto route = search({{"SF", "20001"}, {"ST", "20015"}, {"TM", "0900"}});
  const auto& line = lines(*mainRoutes(route)[0])[0];
  const std::string leg = attr(line["extTimetableLink"], "key");
  const auto doc = reply("101", {{"TX", "00000000" + leg + "0000000F000F"}});
  ASSERT_EQ(status(doc), 0);
  EXPECT_EQ(rows(doc), (std::vector<std::string>{"東京", "神田", "御茶ノ水", "四ツ谷", "新宿"}));
  int selected = 0;
  for (const auto& t : trains(doc)) {
    const auto& stops = t["timetableTrainStationInfo"].items();
    ASSERT_EQ(stops.size(), 5u);
    if (attr(t, "selected") == "true") {
      ++selected;
      EXPECT_FALSE(t.has("timetableKey"));
      EXPECT_EQ(timeAt(stops[0], "departure"), "9:00");
      EXPECT_EQ(timeAt(stops[4], "arrival"), "9:14");
    } else {
      EXPECT_FALSE(text(t["timetableKey"]).empty());
    }
  }
  EXPECT_EQ(selected, 1);
  EXPECT_GE(trains(doc).size(), 5u);
  EXPECT_EQ(status(reply("101", {{"TX", "0000000012-34-56-780000000F000F"}})), 3);
}

// On a loop both ways round reach the leg's last station: the trains beside
// the leg's own are those that leave its first station the same way round.
TEST(LegTimetableTest, TheTrainsBesideALoopLegRunTheSameWayRound) {
  // 品川 to 渋谷 at noon: 11 minutes on the 外回り; the 内回り takes 49.
  const auto route = search({{"SF", "20007"}, {"ST", "20012"}, {"DT", "20261216"}, {"TM", "1200"}});
  ASSERT_EQ(status(route), 0);
  const auto& leg = lines(*mainRoutes(route)[0])[0];
  ASSERT_EQ(text(leg["lineName"]), "JR山手線");
  const auto doc = reply("101", {{"TX", "00000000" + attr(leg["extTimetableLink"], "key") + "0000000F000F"}});
  ASSERT_EQ(status(doc), 0);
  ASSERT_GE(trains(doc).size(), 5u);
  for (const auto& t : trains(doc)) {
    const auto& stops = t["timetableTrainStationInfo"].items();
    ASSERT_EQ(stops.size(), rows(doc).size());
    const std::string leaves = timeAt(stops.front(), "departure"), arrives = timeAt(stops.back(), "arrival");
    SCOPED_TRACE(leaves);
    const auto minutesOf = [](const std::string& hmm) {
      return std::stoi(hmm.substr(0, hmm.find(':'))) * 60 + std::stoi(hmm.substr(hmm.find(':') + 1));
    };
    EXPECT_EQ(minutesOf(arrives) - minutesOf(leaves), 11);
    EXPECT_EQ(text(t["boundFor"]), "渋谷・新宿方面");
  }
}

// Every leg the engine puts in a route opens its one-train timetable: the
// leg's own stations from its first to its last, its own train chosen with
// the leg's times, whatever the search (through services, the Shinkansen,
// the Skyliner, trains after midnight, first and last trains, holidays).
TEST(LegTimetableTest, EveryLegOfEveryRouteOpensItsTimetable) {
  struct Search {
    const char* from;
    const char* to;
    const char* date;
    const char* time;
    const char* type;  // SR, or "last" for the last train
  };
  const Search searches[] = {
      {"20052", "20072", "20250602", "0900", "0"},  // 大宮 - 横浜: 京浜東北線 through
      {"20051", "20084", "20250602", "0730", "0"},  // 高尾 - 銀座: 中央線 and the 銀座線
      {"20001", "20141", "20250607", "1000", "0"},  // 東京 - 新大阪 on a Saturday
      {"20108", "20116", "20250602", "0800", "0"},  // 京成上野 - 成田空港: the Skyliner
      {"20015", "20121", "20250504", "1200", "1"},  // 新宿 - 羽田空港 by arrival, a holiday
      {"20012", "20144", "20250602", "0600", "3"},  // 渋谷 - 千里中央, the first train
      {"20019", "20049", "20250602", "0", "last"},  // 池袋 - 八王子, the last train
      {"20001", "20015", "20250602", "2350", "0"},  // trains after midnight
  };
  int legs = 0;
  for (const auto& s : searches) {
    Params p{{"SF", s.from}, {"ST", s.to}, {"DT", s.date}, {"TM", s.time}};
    if (std::string(s.type) == "last") {
      p["FC"] = "200";
    } else {
      p["SR"] = s.type;
    }
    const auto doc = search(p);
    ASSERT_EQ(status(doc), 0) << s.from << " " << s.to;
    for (const auto& route : routes(doc)) {
      const std::string key = text(route["previousnextTrainKey"]);
      for (const auto& line : lines(route)) {
        const std::string link = attr(line["extTimetableLink"], "key");
        if (link.empty()) continue;
        ++legs;
        Params q = p;
        q["FT"] = key;
        q["TX"] = "00000000" + link + "0000000F000F";
        q["FC"] = "101";
        const auto table = reply("101", q);
        const std::string leg = text(line["lineName"]) + " " + text(line["stationFrom"]["stationName"]) + " " +
                                clock(line["stationFrom"]);
        ASSERT_EQ(status(table), 0) << leg;
        const auto names = rows(table);
        ASSERT_GE(names.size(), 2u) << leg;
        EXPECT_EQ(names.front(), text(line["stationFrom"]["stationName"])) << leg;
        EXPECT_EQ(names.back(), text(line["stationTo"]["stationName"])) << leg;
        int selected = 0;
        for (const auto& t : trains(table)) {
          const auto& stops = t["timetableTrainStationInfo"].items();
          ASSERT_EQ(stops.size(), names.size()) << leg;
          if (attr(t, "selected") != "true") continue;
          ++selected;
          EXPECT_EQ(timeAt(stops.front(), "departure"), clock(line["stationFrom"])) << leg;
          EXPECT_EQ(timeAt(stops.back(), "arrival"), clock(line["stationTo"])) << leg;
        }
        EXPECT_EQ(selected, 1) << leg;

        // Another train of the list chosen: the route searched again rides it.
        for (const auto& t : trains(table)) {
          if (!t.has("timetableKey")) continue;
          Params again = p;
          again["FT"] = key;
          again["SI"] = text(t["timetableKey"]);
          const auto withTrain = search(again);
          ASSERT_EQ(status(withTrain), 0) << leg;
          const std::string departs = timeAt(t["timetableTrainStationInfo"][0], "departure");
          bool rides = false;
          for (const auto& l : lines(*mainRoutes(withTrain)[0])) {
            rides = rides || (text(l["stationFrom"]["stationName"]) == names.front() && clock(l["stationFrom"]) == departs);
          }
          EXPECT_TRUE(rides) << leg << " chosen " << departs;
          break;
        }
      }
    }
  }
  EXPECT_GT(legs, 20);
}

TEST(BusRepliesTest, SearchDirectionsTimetableAndOneBus) {
  // Search by name or reading; more hits than returned end with the "more" record.
  const auto harumi = base::json::parse(*engine().answer("502", {{"q", "晴海"}}));
  ASSERT_TRUE(harumi.isArray());
  ASSERT_EQ(harumi.size(), 2u);
  EXPECT_EQ(harumi[0]["name"].text(), "晴海三丁目");
  EXPECT_EQ(harumi[1]["code"].text(), "100107");
  EXPECT_EQ(base::json::parse(*engine().answer("502", {{"q", "はるみ"}})).size(), 2u);
  const auto stations = base::json::parse(*engine().answer("502", {{"q", "駅"}}));
  ASSERT_EQ(stations.size(), 7u);
  EXPECT_EQ(stations[6]["code"].text(), "");
  EXPECT_EQ(base::json::parse(*engine().answer("502", {{"q", ""}})).size(), 0u);

  // 東京駅丸の内南口 starts 都05-1: one direction leaves from there.
  const auto dirs = reply("501", {{"SF", "100101"}});
  ASSERT_EQ(status(dirs), 0);
  EXPECT_EQ(text(dirs["trainDoc"]["condition"]["busstopList"]["busstop"][0]["name"]), "東京駅丸の内南口");
  const auto& routeLines = dirs["trainDoc"]["lineList"]["line"].items();
  ASSERT_EQ(routeLines.size(), 1u);
  EXPECT_EQ(text(routeLines[0]["name"]), "都05-1");
  ASSERT_EQ(routeLines[0]["directionList"]["direction"].size(), 1u);
  EXPECT_EQ(text(routeLines[0]["directionList"]["direction"][0]["name"]), "晴海埠頭行");
  EXPECT_EQ(status(reply("501", {{"SF", "999999"}})), 1);

  const auto table = reply("500", {{"SF", "100101"}, {"LF", "101"}, {"D", "1"}, {"DT", "20250602"}});
  ASSERT_EQ(status(table), 0);
  EXPECT_EQ(text(table["trainDoc"]["timetableListInfo"]["stationFrom"]["name"]), "東京駅丸の内南口");
  const auto& weekday = table["trainDoc"]["timetableList"]["timetable"][0];
  EXPECT_EQ(text(weekday["timetableInfo"]["weekPattern"]), "平日");
  const auto& deps = weekday["timetableDataList"]["timetableData"].items();
  ASSERT_GT(deps.size(), 40u);
  EXPECT_EQ(clock(deps.front()["stationTo"]), "6:10");
  // The last two turn at 勝どき駅前, marked 勝.
  EXPECT_EQ(text(deps.back()["stationTo"]["name"]), "勝");
  // Their mark's destination, and the terminal for the buses without a mark.
  const auto& bound = weekday["boundForList"]["boundFor"];
  ASSERT_EQ(bound.size(), 2u);
  EXPECT_EQ(text(bound[0]["shortName"]), "無印");
  EXPECT_EQ(text(bound[0]["longName"]), "晴海埠頭行");
  EXPECT_EQ(text(bound[1]["shortName"]), "勝");
  EXPECT_EQ(text(bound[1]["longName"]), "勝どき駅前行");
  EXPECT_EQ(clock(table["trainDoc"]["timetableList"]["timetable"][2]["timetableDataList"]["timetableData"][0]["stationTo"]),
            "6:30");

  const auto bus = reply("515", {{"TX", text(deps.front()["trainTimetableKey"])}, {"SF", "100101"}, {"DW", "0"}});
  ASSERT_EQ(status(bus), 0);
  EXPECT_EQ(text(bus["trainDoc"]["condition"]["stationFrom"]["code"]), "100101");
  const auto& section = bus["trainDoc"]["lineTimetable"]["timetableLineInfoList"]["timetableLineInfo"][0];
  EXPECT_EQ(text(section["companyList"]["company"][0]["name"]), "都営バス");
  const auto& stops = section["timetableStationInfoList"]["timetableStationInfo"].items();
  ASSERT_EQ(stops.size(), 7u);
  EXPECT_EQ(text(stops.back()["station"]["name"]), "晴海埠頭");
  const auto& times = trains(bus)[0]["timetableTrainStationInfo"].items();
  EXPECT_EQ(text(times[0]["groupId"]), "0");
  EXPECT_EQ(clock(times[6]["arrivalDepartureTime"][0]), "6:38");
  const auto shortTurn = reply("515", {{"TX", text(deps.back()["trainTimetableKey"])}});
  EXPECT_EQ(shortTurn["trainDoc"]["lineTimetable"]["timetableLineInfoList"]["timetableLineInfo"][0]
                     ["timetableStationInfoList"]["timetableStationInfo"]
                         .size(),
            5u);
  EXPECT_EQ(status(reply("515", {{"TX", "B1-2025"}})), 3);
}

}  // namespace

// Every bus listed at a stop, read as the bus timetable reads it (its mark,
// or "無印" for none, looked up in its day's destination list), names the
// stop where its run ends: the last stop of its one-bus reply.
TEST(BusRepliesTest, EveryListedBusHasTheDestinationWhereItsRunEnds) {
  int unmarked = 0, marked = 0;
  std::map<std::string, std::string> ends;  // one-bus key -> the last stop of its run
  for (const auto& stop : engine().network().busStops) {
    const auto dirs = reply("501", {{"SF", stop.code}});
    for (const auto& line : dirs["trainDoc"]["lineList"]["line"].items()) {
      for (const auto& direction : line["directionList"]["direction"].items()) {
        const std::string where = stop.name + " " + text(line["name"]) + " " + text(direction["name"]);
        const auto table =
            reply("500", {{"SF", stop.code}, {"LF", text(line["code"])}, {"D", text(direction["code"])}, {"DT", "20250602"}});
        ASSERT_EQ(status(table), 0) << where;
        for (const auto& day : table["trainDoc"]["timetableList"]["timetable"].items()) {
          std::map<std::string, std::string> bound;
          for (const auto& b : day["boundForList"]["boundFor"].items()) bound.emplace(text(b["shortName"]), text(b["longName"]));
          for (const auto& bus : day["timetableDataList"]["timetableData"].items()) {
            const std::string mark = text(bus["stationTo"]["name"]);
            (mark.empty() ? unmarked : marked)++;
            const auto found = bound.find(mark.empty() ? "無印" : mark);
            ASSERT_NE(found, bound.end()) << where << " " << clock(bus["stationTo"]) << " mark \"" << mark << "\"";
            // A bus is listed at every stop it leaves: its run is read once.
            const std::string key = text(bus["trainTimetableKey"]);
            auto end = ends.find(key);
            if (end == ends.end()) {
              const auto run = reply("515", {{"TX", key}});
              const auto& stops = run["trainDoc"]["lineTimetable"]["timetableLineInfoList"]["timetableLineInfo"][0]
                                     ["timetableStationInfoList"]["timetableStationInfo"];
              ASSERT_GT(stops.size(), 1u) << where << " " << key;
              end = ends.emplace(key, text(stops[stops.size() - 1]["station"]["name"])).first;
            }
            EXPECT_EQ(found->second, end->second + "行")
                << where << " " << text(day["timetableInfo"]["weekPattern"]) << " " << clock(bus["stationTo"]);
          }
        }
      }
    }
  }
  EXPECT_GT(unmarked, 0);
  EXPECT_GT(marked, 0) << "the data has buses that turn short";
}
