// What holds for every route of every reply, over searches between random
// stations at random times of weekdays, Saturdays and holidays (the night
// between 00:00 and 05:00 asked often): the legs connect with the minutes the
// data gives for each change, departure searches leave at or after the time
// asked and arrival searches arrive by it, first- and last-train answers stay
// in their service day, no main route is beaten by another of the same reply
// in every way the order weighs, no route waits in a station across 03:00
// when the first trains of the next day arrive within 30 minutes of it, and
// no answer through a via station is beaten by a train that runs through it.
// The searches are seeded, so a failure repeats; each case is printed with
// its request. They run on a few threads at once, as the gateway's workers
// would ask the engine, to keep the test short under the sanitizers.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineSupport.h"

namespace {

using namespace enginetest;
using gateway::engine::Network;

// Minutes since 2000-01-01 00:00 of a node with date and time.
int absolute(const base::Value& node) {
  int y = number(node["date"]["year"]), m = number(node["date"]["month"]);
  const int d = number(node["date"]["day"]);
  y -= m <= 2;
  const int era = y / 400, yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return (era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 730425) * 1440 + at(node);
}

// Minutes since 2000-01-01 00:00 of "yyyymmdd" and minutes of that day.
int absolute(const std::string& ymd, int minutes) {
  base::Value node = base::Value::dictionary();
  node.set("date", base::Value::dictionary({{"year", base::Value::dictionary({{"~T", ymd.substr(0, 4)}})},
                                            {"month", base::Value::dictionary({{"~T", ymd.substr(4, 2)}})},
                                            {"day", base::Value::dictionary({{"~T", ymd.substr(6, 2)}})}}));
  node.set("time", base::Value::dictionary({{"hour", base::Value::dictionary({{"~T", std::to_string(minutes / 60)}})},
                                            {"min", base::Value::dictionary({{"~T", std::to_string(minutes % 60)}})}}));
  return absolute(node);
}

// "yyyymmdd" of the day a minute since 2000-01-01 falls on.
std::string dateOf(int absoluteMinutes) {
  int z = absoluteMinutes / 1440 + 730425;
  const int era = z / 146097, doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", yoe + era * 400 + (m <= 2), m, d);
  return buf;
}

// The line a ride's train stands at where it is boarded (the first) or left:
// the line it reached the station on, or leaves on from its first station.
int standingLine(const Network& n, const base::Value& line, bool boarded) {
  const auto key = gateway::engine::parseRideKey(n, attr(line["extTimetableLink"], "key"));
  if (!key) return -1;
  const auto parts = gateway::engine::rideParts(n, *key);
  if (parts.empty()) return -1;
  const auto& part = boarded ? parts.front() : parts.back();
  return n.patterns[n.trips[part.trip].pattern].points[boarded ? part.board : part.alight].line;
}

// The minutes a change between two rides at a station takes in the data,
// and the minutes the route states for it.
std::pair<int, int> changeMinutes(const Network& n, const base::Value& from, const base::Value& to) {
  const int station = n.stationIndex(std::stoi(attr(to["stationFrom"], "code")));
  const int data = n.changeMinutes(station, standingLine(n, from, false), standingLine(n, to, true));
  const auto& stated = to["changeTimeList"]["changeTime"][0];
  return {data, number(stated["hour"]) * 60 + number(stated["min"])};
}

bool passesThrough(const base::Value& route, const std::string& name) {
  for (const auto& l : lines(route)) {
    if (text(l["stationFrom"]["stationName"]) == name || text(l["stationTo"]["stationName"]) == name) return true;
    for (const auto& [station, type] : enginetest::passes(l)) {
      if (station == name && type == "stop") return true;
    }
  }
  return false;
}

// The line entries after which the route waits across 03:00 (-1: none).
int overnightWaitAfter(const base::Value& route) {
  const auto& ls = lines(route);
  for (std::size_t i = 1; i < ls.size(); ++i) {
    const int arrived = absolute(ls[i - 1]["stationTo"]) - 180, leaves = absolute(ls[i]["stationFrom"]) - 180;
    if (arrived / 1440 < leaves / 1440) return static_cast<int>(i - 1);
  }
  return -1;
}

struct Asked {
  Params params;
  std::string fc = "100", sr = "0", rp = "0";
  int time = 0;  // minutes since 2000-01-01 of DT and TM
  std::string describe() const {
    std::ostringstream out;
    out << "FC=" << fc;
    for (const auto& [k, v] : params) out << " " << k << "=" << v;
    return out.str();
  }
};

// The checks of one thread's searches.
class Checker {
 public:
  explicit Checker(const Network& network) : n(network) {}

  // The sort fare of a route: outside the commuter pass with RP 4.
  static int fareOf(const base::Value& route, const std::string& rp) {
    if (rp == "4" && route.has("exceptCommuterFare")) return number(route["exceptCommuterFare"]);
    return number(route["fare"]);
  }

  void expectConnected(const Asked& a, const base::Value& route) {
    const auto& ls = lines(route);
    for (std::size_t i = 0; i < ls.size(); ++i) {
      EXPECT_LE(absolute(ls[i]["stationFrom"]), absolute(ls[i]["stationTo"])) << a.describe();
      if (i == 0) continue;
      const int gap = absolute(ls[i]["stationFrom"]) - absolute(ls[i - 1]["stationTo"]);
      const bool rides = text(ls[i - 1]["railKind"]) == "電車" && text(ls[i]["railKind"]) == "電車";
      const bool staysOn = attr(ls[i - 1], "groupId") == attr(ls[i], "groupId");
      if (!rides || staysOn) {
        EXPECT_GE(gap, 0) << a.describe();
        continue;
      }
      const auto [data, stated] = changeMinutes(n, ls[i - 1], ls[i]);
      EXPECT_GE(gap, data) << a.describe() << ": the change at " << text(ls[i]["stationFrom"]["stationName"]);
      EXPECT_EQ(stated, data) << a.describe() << ": the change at " << text(ls[i]["stationFrom"]["stationName"]);
    }
  }

  void expectInTime(const Asked& a, const base::Value& route) {
    const int dep = absolute(route["departureTime"]), arr = absolute(route["arrivalTime"]);
    if (a.fc == "200" || a.sr == "3") {
      // Within the service day of the date: from 03:00 to 03:00.
      const int start = absolute(a.params.at("DT"), 180);
      EXPECT_GE(dep, start) << a.describe();
      EXPECT_LT(dep, start + 1440) << a.describe();
    } else if (a.sr == "1") {
      EXPECT_LE(arr, a.time) << a.describe();
    } else {
      EXPECT_GE(dep, a.time) << a.describe();
    }
  }

  void expectNoneBeaten(const Asked& a, const std::vector<const base::Value*>& main) {
    const bool byFare = a.rp == "1" || a.rp == "4";
    for (const auto* x : main) {
      for (const auto* y : main) {
        if (x == y) continue;
        const int dx = absolute((*x)["departureTime"]), dy = absolute((*y)["departureTime"]);
        const int ax = absolute((*x)["arrivalTime"]), ay = absolute((*y)["arrivalTime"]);
        const int tx = number((*x)["transfer"]), ty = number((*y)["transfer"]);
        const int fx = fareOf(*x, a.rp), fy = fareOf(*y, a.rp);
        const bool noWorse = dx >= dy && ax <= ay && tx <= ty && (!byFare || fx <= fy);
        const bool better = dx > dy || ax < ay || tx < ty || (byFare && fx < fy);
        EXPECT_FALSE(noWorse && better) << a.describe() << ": " << clock((*x)["departureTime"]) << "-"
                                        << clock((*x)["arrivalTime"]) << " beats " << clock((*y)["departureTime"])
                                        << "-" << clock((*y)["arrivalTime"]);
      }
    }
  }

  // The earliest arrival leaving at 03:00 of a date, asked once.
  int firstTrainsArrival(const Asked& a, const std::string& date) {
    std::string key = a.params.at("SF") + a.params.at("ST") + date;
    if (a.params.count("SV1")) key += "/" + a.params.at("SV1");
    auto it = firstTrains.find(key);
    if (it != firstTrains.end()) return it->second;
    Params p{{"SF", a.params.at("SF")}, {"ST", a.params.at("ST")}, {"DT", date}, {"TM", "0300"}, {"SR", "0"}};
    if (a.params.count("SV1")) p["SV1"] = a.params.at("SV1");
    int best = 1 << 30;
    const auto doc = reply("100", p);
    for (const auto* r : mainRoutes(doc)) best = std::min(best, absolute((*r)["arrivalTime"]));
    return firstTrains[key] = best;
  }

  void expectNoNightInAStation(const Asked& a, const base::Value& route) {
    const int after = overnightWaitAfter(route);
    if (after < 0) return;
    const std::string date = dateOf(absolute(lines(route)[after + 1]["stationFrom"]));
    EXPECT_GT(firstTrainsArrival(a, date), absolute(route["arrivalTime"]) + 30)
        << a.describe() << ": waits overnight at " << text(lines(route)[after]["stationTo"]["stationName"]);
  }

  // A departure search through a via station is not beaten by a route of the
  // same search without it whose train passes the station.
  void expectViaNotBeaten(const Asked& a, const std::vector<const base::Value*>& main) {
    Params direct = a.params;
    direct.erase("SV1");
    const auto doc = reply("100", direct);
    const std::string via = n.stations[n.stationIndex(std::stoi(a.params.at("SV1")))].name;
    for (const auto* through : mainRoutes(doc)) {
      if (!passesThrough(*through, via)) continue;
      for (const auto* r : main) {
        const int dr = absolute((*r)["departureTime"]), dt = absolute((*through)["departureTime"]);
        const int ar = absolute((*r)["arrivalTime"]), at = absolute((*through)["arrivalTime"]);
        const int tr = number((*r)["transfer"]), tt = number((*through)["transfer"]);
        const bool beaten = dt >= dr && at <= ar && tt <= tr && (dt > dr || at < ar || tt < tr);
        EXPECT_FALSE(beaten) << a.describe() << ": " << clock((*r)["departureTime"]) << "-"
                             << clock((*r)["arrivalTime"]) << " beaten by the train through " << via << " "
                             << clock((*through)["departureTime"]) << "-" << clock((*through)["arrivalTime"]);
      }
    }
  }

  void check(const Asked& a) {
    const auto doc = reply(a.fc, a.params);
    if (status(doc) != 0) return;
    ++answered;
    for (const auto& r : routes(doc)) {
      ++routesSeen;
      expectConnected(a, r);
      expectInTime(a, r);
      expectNoNightInAStation(a, r);
    }
    const auto main = mainRoutes(doc);
    expectNoneBeaten(a, main);
    if (a.params.count("SV1") && a.sr == "0" && a.rp == "0") {
      ++viaAnswered;
      expectViaNotBeaten(a, main);
    }
  }

  int answered = 0, routesSeen = 0, viaAnswered = 0;

 private:
  const Network& n;
  std::map<std::string, int> firstTrains;  // pair and date: the earliest arrival from 03:00

};

// Random searches: ends, day, time, kind, order and sometimes a via station
// or (by fare outside it) a commuter pass.
class Searches {
 public:
  explicit Searches(const Network& network) : n(network) {
    for (const auto& st : n.stations) {
      if (!st.stopPoints.empty()) codes.push_back(st.code);
    }
  }
  std::vector<int> codes;

  // A commuter pass between two stations of a line.
  std::string passOn(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> pick(0, n.lines.size() - 1);
    const auto& line = n.lines[pick(random)];
    std::uniform_int_distribution<std::size_t> at(0, line.stations.size() - 1);
    const int a = n.stations[line.stations[at(random)]].code, b = n.stations[line.stations[at(random)]].code;
    char buf[32];
    std::snprintf(buf, sizeof buf, "0000%04X%04X%04X", a, line.number, b);
    return buf;
  }

  Asked next(std::mt19937& random) {
    static const char* kDates[] = {"20261218", "20261219", "20261220", "20270106", "20270111"};  // Fri Sat Sun Wed holiday
    std::uniform_int_distribution<std::size_t> station(0, codes.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99), dayMinute(0, 1439), night(0, 299);
    Asked a;
    const int from = codes[station(random)];
    int to = codes[station(random)];
    while (to == from) to = codes[station(random)];
    const std::string date = kDates[percent(random) % 5];
    const int minutes = percent(random) < 35 ? night(random) : dayMinute(random);
    char tm[32];
    std::snprintf(tm, sizeof tm, "%02d%02d", minutes / 60, minutes % 60);
    a.params = {{"SF", std::to_string(from)}, {"ST", std::to_string(to)}, {"DT", date}, {"TM", tm}};
    const int kind = percent(random);
    if (kind < 60) a.sr = "0";
    else if (kind < 80) a.sr = "1";
    else if (kind < 90) a.sr = "3";
    else a.fc = "200";
    if (a.sr == "3") a.params["TM"] = "0300";
    if (a.fc == "200") a.params["TM"] = "0";
    a.params["SR"] = a.sr;
    const int order = percent(random);
    a.rp = order < 50 ? "0" : order < 75 ? "1" : order < 90 ? "2" : "4";
    a.params["RP"] = a.rp;
    if (a.rp == "4") a.params["CS"] = passOn(random);
    if (a.fc == "100" && percent(random) < 15) a.params["SV1"] = std::to_string(codes[station(random)]);
    a.params["PN"] = std::to_string(1 + percent(random) % 5);
    a.time = absolute(date, minutes);
    return a;
  }

 private:
  const Network& n;
};

TEST(RouteProperties, EveryRouteOfEveryReplyHolds) {
  const Network& n = engine().network();
  Searches searches(n);
  ASSERT_GT(searches.codes.size(), 50u);
  std::mt19937 random(20261218);
#if defined(__SANITIZE_THREAD__)
  // Under ThreadSanitizer the searches show that the threads share the engine
  // safely; a quarter of them does that in a quarter of the time.
  constexpr int kSearches = 250;
#else
  constexpr int kSearches = 1000;
#endif
  std::vector<Asked> asked;
  for (int i = 0; i < kSearches; ++i) asked.push_back(searches.next(random));
  constexpr int kThreads = 4;
  std::vector<Checker> checkers(kThreads, Checker(n));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < asked.size(); i += kThreads) checkers[t].check(asked[i]);
    });
  }
  for (auto& thread : threads) thread.join();
  int answered = 0, routesSeen = 0, viaAnswered = 0;
  for (const Checker& c : checkers) {
    answered += c.answered;
    routesSeen += c.routesSeen;
    viaAnswered += c.viaAnswered;
  }
  // Most searches have routes, so the checks above saw real answers.
  EXPECT_GT(answered, kSearches * 8 / 10);
  EXPECT_GT(viaAnswered, kSearches / 100);
  EXPECT_GT(routesSeen, answered * 2);
}

}  // namespace
