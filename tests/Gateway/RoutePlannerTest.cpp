// Route searches on the shipped network, checked against the timetable and
// fare tables of Tools/timetable/data (Monday 2 June 2025 unless noted).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "EngineSupport.h"

namespace {

using namespace enginetest;

// Codes of Resources/localdata.sql.
constexpr const char* kTokyo = "20001";
constexpr const char* kYurakucho = "20002";
constexpr const char* kShinagawa = "20007";
constexpr const char* kGotanda = "20009";
constexpr const char* kShinjuku = "20015";
constexpr const char* kIkebukuro = "20019";
constexpr const char* kUguisudani = "20026";
constexpr const char* kUeno = "20027";
constexpr const char* kOmiya = "20052";
constexpr const char* kMusashiKoganei = "20042";
constexpr const char* kTakao = "20051";
constexpr const char* kGinza = "20084";
constexpr const char* kNaritaAirport = "20116";
constexpr const char* kShinYokohama = "20127";
constexpr const char* kShinOsaka = "20141";
constexpr const char* kSenriChuo = "20144";
constexpr const char* kHamamatsucho = "20004";
constexpr const char* kHaneda3 = "20120";
constexpr const char* kHaneda2 = "20126";

std::string commuterKey(std::initializer_list<int> stationLineStation) {
  std::string key = "0000";
  char buf[8];
  for (int v : stationLineStation) {
    std::snprintf(buf, sizeof buf, "%04X", v);
    key += buf;
  }
  return key;
}

TEST(RoutePlannerTest, TokyoToShinjukuRidesTheChuoRapidFourteenMinutes) {
  const auto doc = search({{"SF", kTokyo}, {"ST", kShinjuku}, {"TM", "0900"}});
  ASSERT_EQ(status(doc), 0);
  ASSERT_GE(mainRoutes(doc).size(), 3u);
  const auto& route = *mainRoutes(doc)[0];
  ASSERT_EQ(lines(route).size(), 1u);
  const auto& line = lines(route)[0];
  EXPECT_EQ(text(line["lineName"]), "JR中央線快速");
  EXPECT_EQ(text(line["kind"]), "快速");
  EXPECT_EQ(clock(line["stationFrom"]), "9:00");
  EXPECT_EQ(clock(line["stationTo"]), "9:14");
  EXPECT_EQ(minutes(route), 14);
  EXPECT_EQ(number(route["transfer"]), 0);
  // 山手線内 11-15 km (10.3 km rounded up): 210 yen, IC 209 yen.
  EXPECT_EQ(number(route["fare"]), 210);
  EXPECT_EQ(number(route["fareIc"]), 209);
  EXPECT_EQ(day(route["departureTime"]), "2025-06-02");
  // The routes that follow leave later, and none arrives before the first.
  for (const auto* r : mainRoutes(doc)) EXPECT_GE(at((*r)["arrivalTime"]), at(route["arrivalTime"]));
}

TEST(RoutePlannerTest, YamanoteLineTakesTheShorterWayRoundTheLoop) {
  struct Case {
    const char* from;
    const char* to;
    const char* heading;   // the way round: the next big stations from the first
    const char* via;       // a station it passes
    const char* notVia;
    int minutes;
    int fare;
  } cases[] = {
      {kShinagawa, kIkebukuro, "渋谷・新宿方面", "渋谷", "東京", 25, 270},  // 外回り
      {kIkebukuro, kShinagawa, "新宿・渋谷方面", "新宿", "上野", 25, 270},  // 内回り
      {kShinagawa, kUguisudani, "東京・上野方面", "東京", "新宿", 22, 210},
      // Across 大崎, where the trains start their next lap: still one train.
      {kGotanda, kShinagawa, "品川・東京方面", "大崎", "渋谷", 5, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    // Mid-afternoon, when every lap goes on as the next without a wait at 大崎.
    const auto doc = search({{"SF", c.from}, {"ST", c.to}, {"TM", "1400"}});
    ASSERT_EQ(status(doc), 0);
    const auto& route = *mainRoutes(doc)[0];
    ASSERT_EQ(lines(route).size(), 1u);
    const auto& line = lines(route)[0];
    EXPECT_EQ(text(line["lineName"]), "JR山手線");
    EXPECT_EQ(text(line["kind"]), "各駅停車");
    EXPECT_EQ(text(line["boundFor"]), c.heading);
    EXPECT_TRUE(passesStation(line, c.via));
    EXPECT_FALSE(passesStation(line, c.notVia));
    EXPECT_EQ(minutes(route), c.minutes);
    EXPECT_EQ(number(route["transfer"]), 0);
    EXPECT_EQ(number(route["fare"]), c.fare);
  }
  // At midday the 京浜東北線 rapid, which passes 有楽町, 新橋 and 御徒町, beats
  // the 山手線 from 品川 to 上野.
  const auto midday = search({{"SF", kShinagawa}, {"ST", kUeno}, {"TM", "1400"}});
  const auto& rapid = lines(*mainRoutes(midday)[0])[0];
  EXPECT_EQ(text(rapid["lineName"]), "JR京浜東北線");
  EXPECT_EQ(text(rapid["kind"]), "快速");
  EXPECT_EQ(minutes(*mainRoutes(midday)[0]), 17);
}

TEST(RoutePlannerTest, OmiyaToGinzaChangesToTheSubway) {
  const auto doc = search({{"SF", kOmiya}, {"ST", kGinza}, {"TM", "0900"}});
  ASSERT_EQ(status(doc), 0);
  const auto main = mainRoutes(doc);
  ASSERT_FALSE(main.empty());
  // The fastest way changes from the 京浜東北線 to a Tokyo Metro line.
  const auto& fastest = **std::min_element(main.begin(), main.end(), [](const auto* a, const auto* b) {
    return at((*a)["arrivalTime"]) < at((*b)["arrivalTime"]);
  });
  EXPECT_EQ(text(lines(fastest).front()["lineName"]), "JR京浜東北線");
  EXPECT_EQ(text(lines(fastest).back()["lineName"]).rfind("東京メトロ", 0), 0u);
  EXPECT_EQ(number(fastest["transfer"]), 1);
  // Two fare sections, JR then Tokyo Metro, each with its own group.
  std::set<std::string> groups;
  int sum = 0;
  for (const auto& l : lines(fastest)) {
    if (l["basicFare"].isPresent()) groups.insert(attr(l["basicFare"], "groupId"));
    sum += number(l["basicFare"]);
  }
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_EQ(sum, number(fastest["basicFare"]));
  // The way on foot from 有楽町 takes longer but needs no change: kept beside it.
  const bool walkFromYurakucho = std::any_of(main.begin(), main.end(), [](const auto* r) {
    return number((*r)["transfer"]) == 0 && text(lines(*r).back()["lineName"]) == "徒歩" &&
           attr(lines(*r).back()["stationFrom"], "code") == kYurakucho;
  });
  EXPECT_TRUE(walkFromYurakucho);
}

TEST(RoutePlannerTest, TokyoToShinOsakaByShinkansenWithItsCharge) {
  const auto doc = search({{"SF", kTokyo}, {"ST", kShinOsaka}, {"TM", "0900"}});
  ASSERT_EQ(status(doc), 0);
  const auto& route = *mainRoutes(doc)[0];
  ASSERT_EQ(lines(route).size(), 1u);
  const auto& line = lines(route)[0];
  EXPECT_EQ(text(line["lineName"]).rfind("のぞみ", 0), 0u);
  EXPECT_EQ(text(line["railKindNote"]), "新幹線");
  EXPECT_EQ(minutes(route), 147);
  // 552.6 km: fare 8,910 yen (幹線 541-560 km); のぞみ charges of 501-600 km.
  const auto& charges = line["chargeInfoList"]["chargeInfo"].items();
  ASSERT_EQ(charges.size(), 3u);
  EXPECT_EQ(text(charges[0]["chargeType"]), "自由席");
  EXPECT_EQ(number(charges[0]["charge"]), 4960);
  EXPECT_EQ(attr(charges[0], "default"), "true");
  EXPECT_EQ(number(charges[1]["charge"]), 5810);
  EXPECT_EQ(number(charges[2]["charge"]), 10680);
  EXPECT_EQ(number(route["basicFare"]), 8910);
  EXPECT_EQ(number(route["charge"]), 4960);
  EXPECT_EQ(number(route["fare"]), 13870);
  EXPECT_EQ(line["exceptChargeInfoList"]["chargeInfo"].size(), 3u);

  // Reserved seats first: the のぞみ reserved charge is chosen.
  const auto reserved = search({{"SF", kTokyo}, {"ST", kShinOsaka}, {"TM", "0900"}, {"DC", "1"}});
  EXPECT_EQ(number((*mainRoutes(reserved)[0])["fare"]), 14720);
  // Without the Shinkansen (TU part 3 "44") there is no way there.
  const auto none = search({{"SF", kTokyo}, {"ST", kShinOsaka}, {"TM", "0900"}, {"TU", "01000444440000000"}});
  EXPECT_EQ(status(none), 3);
}

TEST(RoutePlannerTest, UenoToNaritaAirportBySkylinerWithTheLinerCharge) {
  const auto doc = search({{"SF", kUeno}, {"ST", kNaritaAirport}, {"TM", "0900"}});
  ASSERT_EQ(status(doc), 0);
  bool fromKeiseiUeno = false;
  for (const auto* r : mainRoutes(doc)) {
    const auto& ride = lines(*r).back();
    const std::string name = text(ride["lineName"]);
    ASSERT_EQ(name.rfind("スカイライナー", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 3), "号");
    const auto& charges = ride["chargeInfoList"]["chargeInfo"].items();
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(text(charges[0]["chargeType"]), "指定席");
    EXPECT_EQ(number(charges[0]["charge"]), 1300);
    EXPECT_EQ(number((*r)["charge"]), 1300);
    EXPECT_EQ(number((*r)["fare"]), number((*r)["basicFare"]) + 1300);
    if (lines(*r).size() == 2 && text(lines(*r)[0]["lineName"]) == "徒歩") {
      // On foot to 京成上野, then 64.1 km over the Sky Access: 900 + 370 yen.
      fromKeiseiUeno = true;
      EXPECT_EQ(number((*r)["basicFare"]), 1270);
      EXPECT_EQ(number((*r)["fare"]), 2570);
      EXPECT_LE(minutes(*r), 52);
    }
  }
  EXPECT_TRUE(fromKeiseiUeno);
  // The way without the liner charge comes as the first route's alternative.
  bool alternative = false;
  for (const auto& r : routes(doc)) {
    if (text(r["suggestInfo"]["position"]) != "sub") continue;
    alternative = true;
    EXPECT_EQ(number(r["charge"]), 0);
    EXPECT_EQ(text(r["suggestInfo"]["routeGroup"]), "0");
    EXPECT_FALSE(text(r["suggestInfo"]["guide"]["commentShort"]).empty());
  }
  EXPECT_TRUE(alternative);
}

TEST(RoutePlannerTest, ArrivalTimeFirstAndLastTrainSearches) {
  // Arrive by 9:00: the latest departures that make it, latest first.
  const auto arrival = search({{"SF", kTokyo}, {"ST", kShinjuku}, {"TM", "0900"}, {"SR", "1"}});
  ASSERT_EQ(status(arrival), 0);
  const auto main = mainRoutes(arrival);
  ASSERT_GE(main.size(), 2u);
  EXPECT_EQ(clock((*main[0])["arrivalTime"]), "8:58");
  EXPECT_EQ(clock((*main[0])["departureTime"]), "8:44");
  for (std::size_t i = 0; i < main.size(); ++i) {
    EXPECT_LE(at((*main[i])["arrivalTime"]), 9 * 60);
    if (i) {
      EXPECT_GE(at((*main[i - 1])["departureTime"]), at((*main[i])["departureTime"]));
    }
  }

  // The first train of the day.
  const auto first = search({{"SF", kTokyo}, {"ST", kTakao}, {"TM", "0300"}, {"SR", "3"}});
  ASSERT_EQ(status(first), 0);
  EXPECT_EQ(clock((*mainRoutes(first)[0])["departureTime"]), "4:39");

  // The last train of the service day arrives after midnight, on the next date.
  const auto last = search({{"FC", "200"}, {"SF", kTokyo}, {"ST", kTakao}, {"TM", "0"}});
  ASSERT_EQ(status(last), 0);
  const auto& lastRoute = *mainRoutes(last)[0];
  EXPECT_EQ(clock(lastRoute["departureTime"]), "23:45");
  EXPECT_EQ(clock(lastRoute["arrivalTime"]), "0:54");
  EXPECT_EQ(day(lastRoute["arrivalTime"]), "2025-06-03");
  for (const auto* r : mainRoutes(last)) EXPECT_LE(at((*r)["departureTime"]), 23 * 60 + 45);
}

TEST(RoutePlannerTest, ViaStationKeepsTheTrainThroughIt) {
  // Without a via station 品川 - 上野 is the inner loop through 東京.
  const auto direct = search({{"SF", kShinagawa}, {"ST", kUeno}, {"TM", "0900"}});
  EXPECT_EQ(text(lines(*mainRoutes(direct)[0])[0]["boundFor"]), "東京・上野方面");
  // Via 池袋: the outer loop, staying on the same train through 池袋.
  const auto via = search({{"SF", kShinagawa}, {"ST", kUeno}, {"SV1", kIkebukuro}, {"TM", "0900"}});
  ASSERT_EQ(status(via), 0);
  const auto& route = *mainRoutes(via)[0];
  ASSERT_EQ(lines(route).size(), 1u);
  EXPECT_EQ(text(lines(route)[0]["boundFor"]), "渋谷・新宿方面");
  EXPECT_TRUE(passesStation(lines(route)[0], "池袋"));
  EXPECT_EQ(number(route["transfer"]), 0);
  EXPECT_EQ(minutes(route), 40);
  // The JR fare still counts the shortest way (大都市近郊区間).
  EXPECT_EQ(number(route["fare"]), 210);
  // Via 新宿 from 東京 to 池袋: a change at 新宿.
  const auto change = search({{"SF", kTokyo}, {"ST", kIkebukuro}, {"SV1", kShinjuku}, {"TM", "0900"}});
  const auto& withChange = *mainRoutes(change)[0];
  ASSERT_EQ(lines(withChange).size(), 2u);
  EXPECT_EQ(text(lines(withChange)[0]["stationTo"]["stationName"]), "新宿");
  EXPECT_EQ(number(withChange["transfer"]), 1);
  // A via station that is no station.
  EXPECT_EQ(status(search({{"SF", kTokyo}, {"ST", kIkebukuro}, {"SV1", "99999"}})), 7);
}

TEST(RoutePlannerTest, ServiceDayEndsAtThreeNotAtMidnight) {
  struct Case {
    const char* date;
    const char* time;
    const char* departs;
    const char* on;
    const char* koenji;  // the weekday rapid passes 高円寺, the weekend one stops
  } cases[] = {
      {"20250606", "2350", "0:00", "2025-06-07", "skip"},  // Friday night: Friday's trains
      {"20250607", "0010", "0:15", "2025-06-07", "skip"},  // after midnight: still Friday's
      {"20250607", "0230", "4:39", "2025-06-07", "stop"},  // nothing runs: Saturday's first train
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    const auto doc = search({{"SF", kTokyo}, {"ST", kMusashiKoganei}, {"DT", c.date}, {"TM", c.time}});
    ASSERT_EQ(status(doc), 0);
    const auto& route = *mainRoutes(doc)[0];
    EXPECT_EQ(clock(route["departureTime"]), c.departs);
    EXPECT_EQ(day(route["departureTime"]), c.on);
    std::string koenji;
    for (const auto& [station, type] : passes(lines(route)[0])) {
      if (station == "高円寺") koenji = type;
    }
    EXPECT_EQ(koenji, c.koenji);
  }
}

TEST(RoutePlannerTest, NoTrainRunsAtThree) {
  // 03:00 starts Saturday's service day: no route leaves before the first trains.
  const auto doc = search({{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20250607"}, {"TM", "0300"}});
  ASSERT_EQ(status(doc), 0);
  for (const auto* r : mainRoutes(doc)) {
    EXPECT_EQ(day((*r)["departureTime"]), "2025-06-07");
    EXPECT_GE(number((*r)["departureTime"]["time"]["hour"]), 4);
  }
  // Arriving by 03:00 means the night before: Friday's last trains.
  const auto arrive = search({{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20250607"}, {"TM", "0300"}, {"SR", "1"}});
  ASSERT_EQ(status(arrive), 0);
  const auto& late = *mainRoutes(arrive)[0];
  EXPECT_EQ(day(late["arrivalTime"]), "2025-06-07");
  EXPECT_LE(number(late["arrivalTime"]["time"]["hour"]), 1);
}

TEST(RoutePlannerTest, ErrorsUseTheRouteSearchStatusCodes) {
  struct Case {
    Params params;
    int status;
  } cases[] = {
      {{{"SF", "12345"}, {"ST", kShinjuku}}, 1},
      {{{"SF", kTokyo}, {"ST", "abc"}}, 2},
      {{{"SF", kTokyo}, {"ST", kTokyo}}, 3},
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"SV1", "1"}}, 7},
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"DT", "20250231"}}, 100},
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"TM", "2575"}}, 100},
      // A place without a point or stations of its own.
      {{{"SF", "10900"}, {"ST", kShinjuku}}, 1},
      // Codes that are numbers but no code, beside a point that a place
      // would start from: past what a code can be, and a fraction of the
      // place's code.
      {{{"SF", "1e20"}, {"LATF", "35.6820"}, {"LNGF", "139.7640"}, {"ST", kShinjuku}}, 1},
      {{{"SF", "-1e20"}, {"LATF", "35.6820"}, {"LNGF", "139.7640"}, {"ST", kShinjuku}}, 1},
      {{{"SF", "10900.5"}, {"LATF", "35.6820"}, {"LNGF", "139.7640"}, {"ST", kShinjuku}}, 1},
      // A via code is a whole number too: one past an int, or a fraction of
      // a station's code (渋谷's), names no station, where it was cut down to
      // some code.
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"SV1", "2222222222223"}}, 7},
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"SV1", "1e300"}}, 7},
      {{{"SF", kTokyo}, {"ST", kShinjuku}, {"SV1", "20012.5"}}, 7},
      // A walking speed next to nothing leaves the place no station to walk to.
      {{{"SF", "10900"}, {"LATF", "35.6820"}, {"LNGF", "139.7640"}, {"MVF", "1e-300"}, {"ST", kShinjuku}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(status(search(c.params)), c.status);
}

TEST(RoutePlannerTest, FaresFollowTheEncodedTables) {
  struct Case {
    const char* from;
    const char* to;
    int ticket, ic;
  } cases[] = {
      {kTokyo, kYurakucho, 150, 146},       // 山手線内 1-3 km
      {kTokyo, kOmiya, 560, 560},           // 電車特定区間 31-35 km (30.3 km)
      {kTokyo, kShinYokohama, 510 + 1760, 510 + 1760},  // 幹線 26-30 km, 自由席 up to 100 km
      {kShinagawa, kHaneda3, 330, 322},     // 京急 16-19 km and the airport supplement
      {kHamamatsucho, kHaneda2, 500, 492},  // 東京モノレール with the airport supplement
      {kShinOsaka, kSenriChuo, 190 + 140, 190 + 140},  // Osaka Metro and 北大阪急行, two sections
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const auto doc = search({{"SF", c.from}, {"ST", c.to}, {"TM", "1000"}});
    ASSERT_EQ(status(doc), 0);
    const auto& route = *mainRoutes(doc)[0];
    EXPECT_EQ(number(route["fare"]), c.ticket);
    EXPECT_EQ(number(route["fareIc"]), c.ic);
  }
}

TEST(RoutePlannerTest, CommuterPassFaresAndTheFaresOutsideThePass) {
  // A pass 大宮 - 東京 on the 京浜東北線 covers 大宮 - 田端 of the way to 新宿.
  const std::string pass = commuterKey({20052, 1003, 20001});
  const auto doc = search({{"SF", kOmiya}, {"ST", kShinjuku}, {"TM", "0830"}, {"CS", pass}});
  ASSERT_EQ(status(doc), 0);
  const auto& route = *mainRoutes(doc)[0];
  ASSERT_EQ(text(lines(route)[0]["stationTo"]["stationName"]), "田端");
  EXPECT_EQ(number(route["fare"]), 560);
  // Outside the pass: 田端 - 新宿, 10.0 km in the 山手線内 table.
  EXPECT_EQ(number(route["exceptCommuterFare"]), 180);
  EXPECT_EQ(number(route["exceptCommuterFareIc"]), 178);
  EXPECT_EQ(number(route["exceptCommuterBasicFare"]), 180);
  EXPECT_EQ(number(lines(route)[0]["exceptCommuterBasicFare"]), 180);

  // A route the pass does not touch has no fares outside it.
  const auto elsewhere = search({{"SF", kShinagawa}, {"ST", kIkebukuro}, {"TM", "0830"}, {"CS", pass}});
  const auto& untouched = *mainRoutes(elsewhere)[0];
  EXPECT_FALSE(untouched.has("exceptCommuterFare"));
  EXPECT_FALSE(lines(untouched)[0].has("exceptCommuterFare"));
  // Without a pass in the request neither.
  EXPECT_FALSE((*mainRoutes(search({{"SF", kOmiya}, {"ST", kShinjuku}, {"TM", "0830"}}))[0]).has("exceptCommuterFare"));

  // Commuter fares by term, and the route's key as a commuter pass.
  const auto& kinds = route["commuterFareList"].items();
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(attr(kinds[0], "type"), "business");
  EXPECT_EQ(attr(kinds[1], "type"), "college");
  const auto& terms = kinds[0]["commuterFare"].items();
  ASSERT_EQ(terms.size(), 3u);
  EXPECT_EQ(text(terms[0]["term"]), "1ヶ月");
  const int month = number(terms[0]["fare"]);
  EXPECT_EQ(number(terms[1]["fare"]), (month * 285 + 999) / 1000 * 10);  // 1 month x 2.85, up to 10 yen
  EXPECT_EQ(number(terms[2]["fare"]), (month * 54 + 99) / 100 * 10);     // 1 month x 5.4
  // 大宮 -(京浜東北線)- 田端 -(山手線)- 新宿
  EXPECT_EQ(text(kinds[0]["commuterRegistKey"]), commuterKey({20052, 1003, 20023, 1001, 20015}));
}

TEST(RoutePlannerTest, PreviousNextAndChosenTrain) {
  const Params base{{"SF", kTokyo}, {"ST", kShinjuku}, {"TM", "0900"}};
  const auto doc = search(base);
  const auto& route = *mainRoutes(doc)[0];
  const std::string key = text(route["previousnextTrainKey"]);
  ASSERT_EQ(key.substr(0, 4), "VT01");
  auto again = [&](Params extra) {
    Params p = base;
    for (auto& [k, v] : extra) p[k] = v;
    return search(p);
  };
  // Next train by departure leaves after 9:00; the previous one before it.
  EXPECT_GT(at((*mainRoutes(again({{"FT", key}, {"FM", "1"}}))[0])["departureTime"]), 9 * 60);
  const auto previous = again({{"FT", key}, {"FM", "2"}});
  ASSERT_EQ(status(previous), 0);
  EXPECT_LT(at((*mainRoutes(previous)[0])["departureTime"]), 9 * 60);
  EXPECT_GT(at((*mainRoutes(again({{"FT", key}, {"FM", "3"}}))[0])["arrivalTime"]), 9 * 60 + 14);

  // A train chosen from the leg's one-train timetable.
  const std::string leg = attr(lines(route)[0]["extTimetableLink"], "key");
  const auto table = reply("101", {{"FT", key}, {"TX", "00000000" + leg + "0000000F000F"}, {"FC", "101"}});
  ASSERT_EQ(status(table), 0);
  std::string chosen, chosenDeparture;
  for (const auto& train : table["trainDoc"]["lineTimetable"]["timetableTrainDataList"]["timetableTrainData"].items()) {
    if (attr(train, "selected") == "true" || chosen.size()) continue;
    const auto& first = train["timetableTrainStationInfo"][0]["arrivalDepartureTime"][0];
    if (at(first) > 9 * 60) {
      chosen = text(train["timetableKey"]);
      chosenDeparture = clock(first);
    }
  }
  ASSERT_FALSE(chosen.empty());
  const auto withTrain = again({{"FT", key}, {"SI", chosen}});
  ASSERT_EQ(status(withTrain), 0);
  EXPECT_EQ(clock(lines(*mainRoutes(withTrain)[0])[0]["stationFrom"]), chosenDeparture);
}

TEST(RoutePlannerTest, AvoidedLinesAreNotUsed) {
  // Avoid the 中央線快速 (1002 = 03EA): 東京 - 新宿 by the 丸ノ内線 or the 山手線.
  const auto doc = search({{"SF", kTokyo}, {"ST", kShinjuku}, {"TM", "0900"}, {"BL", "0000000003EA"}});
  ASSERT_EQ(status(doc), 0);
  for (const auto& r : routes(doc)) {
    for (const auto& l : lines(r)) EXPECT_NE(text(l["lineName"]), "JR中央線快速");
  }
  // Block-line codes of a line name it, as the avoid search sends them back.
  const auto plain = search({{"SF", kTokyo}, {"ST", kShinjuku}, {"TM", "0900"}});
  EXPECT_EQ(number(lines(*mainRoutes(plain)[0])[0]["blockLineCodeList"]["blockLineCode"][0]), 1002);
}

TEST(RoutePlannerTest, PlacesStartAndEndOnFoot) {
  // A point by 東京 station's Marunouchi side; the engine picks the stations.
  const auto doc = search({{"SF", "10900"},
                           {"VNN1", "丸の内の会社"},
                           {"LATF", "35.6820"},
                           {"LNGF", "139.7640"},
                           {"MVF", "60"},
                           {"ST", kShinjuku},
                           {"TM", "0900"}});
  ASSERT_EQ(status(doc), 0);
  EXPECT_EQ(attr(doc["trainDoc"]["condition"]["stationFrom"], "code"), "10900");
  const auto& route = *mainRoutes(doc)[0];
  const auto& walk = lines(route)[0];
  EXPECT_EQ(text(walk["railKind"]), "徒歩");
  EXPECT_EQ(attr(walk["stationFrom"], "code"), "10900");
  EXPECT_EQ(text(walk["stationFrom"]["stationName"]), "丸の内の会社");
  // The engine counts the walk from the place as a leg; the app takes it off.
  EXPECT_EQ(number(route["transfer"]), static_cast<int>(lines(route).size()) - 1);
  // The walk reaches the station by its exit nearest the place.
  EXPECT_EQ(text(walk["stationTo"]["stationName"]), "東京");
  const auto& exit = walk["stationTo"]["stationExitInfo"];
  EXPECT_EQ(text(exit["stationExitName"]), "丸の内北口");
  EXPECT_EQ(text(exit["coordinate"]["latitude"]), "35.682730");
  EXPECT_EQ(text(exit["coordinate"]["longitude"]), "139.765780");
  EXPECT_FALSE(walk["stationFrom"]["stationExitInfo"].isPresent()) << "a place has no exits";
  EXPECT_FALSE(lines(route)[1]["stationFrom"]["stationExitInfo"].isPresent()) << "a ride starts on the platform";

  // At the other end the walk leaves by the exit nearest the place: the
  // Yaesu side of 東京; a station whose exits are not known gives none.
  const auto yaesu = search({{"SF", kShinjuku}, {"ST", "10901"}, {"LATT", "35.6800"}, {"LNGT", "139.7690"}, {"TM", "0900"}});
  ASSERT_EQ(status(yaesu), 0);
  const auto& egress = lines(*mainRoutes(yaesu)[0]).back();
  EXPECT_EQ(text(egress["railKind"]), "徒歩");
  EXPECT_EQ(text(egress["stationFrom"]["stationName"]), "東京");
  EXPECT_EQ(text(egress["stationFrom"]["stationExitInfo"]["stationExitName"]), "八重洲南口");
  EXPECT_FALSE(egress["stationTo"]["stationExitInfo"].isPresent());

  // A place with its own station list: 10 minutes by bus to 新宿 for 210 yen.
  const auto bus = search({{"SF", kTokyo},
                           {"ST", "10901"},
                           {"VNN2", "都庁"},
                           {"VN2", "000000000001" "4E2F" "000A" "ffff"},
                           {"VNK2", "バス:210;"},
                           {"TM", "0900"}});
  ASSERT_EQ(status(bus), 0);
  const auto& byBus = *mainRoutes(bus)[0];
  const auto& last = lines(byBus).back();
  EXPECT_EQ(text(last["lineName"]), "バス");
  EXPECT_EQ(text(last["railKind"]), "移動");
  EXPECT_EQ(attr(last["stationTo"], "code"), "10901");
  EXPECT_EQ(number(last["fare"]), 210);
  EXPECT_EQ(number(byBus["fare"]), 210 + 210);

  // A fare past what an int holds reads as none, as one that is no number.
  for (const char* fare : {"1e20", "-1e20", "abc"}) {
    SCOPED_TRACE(fare);
    const auto dear = search({{"SF", kTokyo},
                              {"ST", "10901"},
                              {"VNN2", "都庁"},
                              {"VN2", "000000000001" "4E2F" "000A" "ffff"},
                              {"VNK2", std::string("バス:") + fare + ";"},
                              {"TM", "0900"}});
    ASSERT_EQ(status(dear), 0);
    EXPECT_EQ(number(lines(*mainRoutes(dear)[0]).back()["fare"]), 0);
    EXPECT_EQ(number((*mainRoutes(dear)[0])["fare"]), 210);
  }
}

TEST(RoutePlannerTest, ThroughTrainsKeepOneGroupAcrossLines) {
  // 御堂筋線 and 北大阪急行線: one train, a riding point at 江坂, two fares.
  const auto doc = search({{"SF", kShinOsaka}, {"ST", kSenriChuo}, {"TM", "1000"}});
  const auto& route = *mainRoutes(doc)[0];
  ASSERT_EQ(lines(route).size(), 2u);
  EXPECT_EQ(attr(lines(route)[0], "groupId"), attr(lines(route)[1], "groupId"));
  EXPECT_EQ(text(lines(route)[0]["stationTo"]["stationName"]), "江坂");
  EXPECT_NE(attr(lines(route)[0]["fare"], "groupId"), attr(lines(route)[1]["fare"], "groupId"));
  EXPECT_EQ(number(route["transfer"]), 0);
}

}  // namespace
