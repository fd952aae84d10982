// The rules of the route-search input apart from its views: the journey keys
// of a search, and how a URL query names its ends and its date.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "Common/AddFormatter.h"
#include "Model/VTPlaceRecord.h"
#include "RouteSearchTestSupport.h"

namespace {

using Rules = RouteSearchTest;

// Looks each code up in the shared station table and appends the records in the order given. The
// order matters, because the via test reads it back as SV1, SV2 and SV3.
base::Value array(std::initializer_list<std::int64_t> codes) {
  base::Value out = base::Value::array();
  for (auto c : codes) out.append(VTSQLiteManager::sharedManager().stationDataForCode(c));
  return out;
}

// Joins every pair as "KEY=value ", with a space after the last one too. The text goes into
// failure messages, so that one wrong key is shown with the whole request around it.
std::string describe(const base::Value& request) {
  std::string out;
  for (const auto& key : request.keys()) out += key + "=" + request[key].text() + " ";
  return out;
}

}  // namespace

// The clock is an argument of makeSearchRequest, so each row fixes its own "now" and the result
// does not depend on when the test runs. Without a chosen date, a last-train search belongs to the
// day before until 03:00: 02:59 on 1 May gives DT 20240430, 03:00 gives 20240501.
TEST_F(Rules, JourneyKeysOfASearch) {
  const int first = VTTransitSearchMode::kFirstTrain, normal = VTTransitSearchMode::kNormal,
            last = VTTransitSearchMode::kLastTrain;
  struct Case {
    const char* what;
    // Empty means a search for now, which takes DT and TM from the now column. Rows with a date
    // set now to 20 April, so a request that read the clock instead would show 20240420.
    std::optional<base::Date> date;
    // In normal mode type 1 gives SR 1, while 0 and -1 both give SR 0. The other modes override
    // it: first train sends SR 3 with TM 0300 even for a chosen 10:15, and last train sends no SR
    // and a TM of "0".
    int type, mode;
    base::Date now;
    const char *dt, *tm, *sr, *fc;  // "-": the key is not sent
  } cases[] = {
      {"normal, now, arrival type", std::nullopt, 1, normal, at(2024, 5, 1, 10, 5), "20240501", "1005", "1", "100"},
      {"normal, now, departure type", std::nullopt, 0, normal, at(2024, 5, 1, 10, 5), "20240501", "1005", "0", "100"},
      {"normal, now, cleared type", std::nullopt, -1, normal, at(2024, 5, 1, 10, 5), "20240501", "1005", "0", "100"},
      {"normal at 02:59: the hour does not matter", std::nullopt, 0, normal, at(2024, 5, 1, 2, 59), "20240501", "0259",
       "0", "100"},
      {"last train at 02:59 is yesterday's", std::nullopt, 0, last, at(2024, 5, 1, 2, 59), "20240430", "0", "-", "200"},
      {"last train at 03:00 is today's", std::nullopt, 0, last, at(2024, 5, 1, 3, 0), "20240501", "0", "-", "200"},
      {"last train after midnight on 1 March of a leap year", std::nullopt, 0, last, at(2024, 3, 1, 0, 30), "20240229",
       "0", "-", "200"},
      {"first train on a chosen day", at(2024, 5, 1, 10, 15), 0, first, at(2024, 4, 20, 8, 0), "20240501", "0300", "3",
       "100"},
      {"a chosen arrival time", at(2024, 12, 31, 23, 59), 1, normal, at(2024, 4, 20, 8, 0), "20241231", "2359", "1",
       "100"},
      {"a chosen date in last-train mode keeps its day", at(2024, 5, 2, 1, 0), 1, last, at(2024, 4, 20, 8, 0),
       "20240502", "0", "-", "200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const base::Value r = VTTransitTopViewController::makeSearchRequest(
        station(20001), station(20015), base::Value::array(), c.date, c.type, c.mode, c.now);
    EXPECT_EQ(r["SF"].string(), "20001");
    EXPECT_EQ(r["ST"].string(), "20015");
    EXPECT_EQ(r["DT"].string(), c.dt) << describe(r);
    EXPECT_EQ(r["TM"].string(), c.tm) << describe(r);
    // An absent SR is turned into "-" first, so one comparison covers both the rows that send the
    // key and those that must not.
    EXPECT_EQ(r["SR"].isPresent() ? r["SR"].string() : "-", c.sr) << describe(r);
    EXPECT_EQ(r["FC"].string(), c.fc) << describe(r);
    EXPECT_TRUE(r["SV1"].isAbsent());
  }
}

// The via codes run downwards, 20029, 20027, 20019, so a request that sorted them would fail at
// SV1.
TEST_F(Rules, ViaStationsInListOrderAndPlaceEnds) {
  const base::Value r =
      VTTransitTopViewController::makeSearchRequest(station(20001), station(20015), array({20029, 20027, 20019}),
                                                    std::nullopt, 0, VTTransitSearchMode::kNormal, base::Date::now());
  EXPECT_EQ(r["SV1"].string(), "20029");
  EXPECT_EQ(r["SV2"].string(), "20027");
  EXPECT_EQ(r["SV3"].string(), "20019");

  // A point as departure: its pairs replace SF; the station arrival keeps its code.
  base::Value point = base::Value::dictionary({{"name", "丸の内"},
                                               {"ruby", "地点"},
                                               {"code", "-2"},
                                               {"latitude", "35.681236"},
                                               {"longitude", "139.767125"},
                                               {"address", "東京都千代田区丸の内周辺"}});
  const base::Value p = VTTransitTopViewController::makeSearchRequest(
      point, station(20015), base::Value::array(), std::nullopt, 0, VTTransitSearchMode::kNormal, base::Date::now());
  // For a place, SF holds 10900 where a station would have its code, and the latitude text arrives
  // unchanged with all six decimals.
  EXPECT_EQ(p["SF"].string(), "10900");
  EXPECT_EQ(p["VNN1"].string(), "丸の内");
  EXPECT_EQ(p["LATF"].string(), "35.681236");
  EXPECT_EQ(p["MVF"].string(), "60");
  EXPECT_EQ(p["ST"].string(), "20015");
  EXPECT_TRUE(p["VNN2"].isAbsent());
}

// Each day step is a calendar day of the device zone, also on the night a
// daylight-saving zone moves its clocks forward (that day has 23 hours).
TEST_F(Rules, LastTrainYesterdayAcrossADaylightSavingChange) {
  // Set before at() runs, so 00:30 is New York time. Going back 24 hours from 00:30 on 11 March
  // would land at 23:30 on 9 March, as 10 March lasted 23 hours; a calendar step gives the
  // expected 10 March.
  base::TimeZone::setDeviceId("America/New_York");
  const base::Value r =
      VTTransitTopViewController::makeSearchRequest(station(20001), station(20015), base::Value::array(), std::nullopt,
                                                    0, VTTransitSearchMode::kLastTrain, at(2024, 3, 11, 0, 30));
  EXPECT_EQ(r["DT"].string(), "20240310");
}

// Two kinds of "nothing" are told apart. An empty result means the query asks for no date search;
// a result whose own date is empty means now, but still with the type and mode that SR named.
TEST_F(Rules, DateOfAURLQuery) {
  const int first = VTTransitSearchMode::kFirstTrain, normal = VTTransitSearchMode::kNormal,
            last = VTTransitSearchMode::kLastTrain;
  struct Case {
    const char* what;
    // TM hours may pass 23 and carry into the date: 2530 on 1 May is a day plus 01:30, so 01:30 on
    // 2 May, and 2400 on 31 May becomes 1 June.
    base::Value query;
    bool applies;
    std::optional<base::Date> date;
    // Not compared in rows where applies is false, as the loop moves on before it gets to them.
    int type, mode;
  } cases[] = {
      {"a departure time", base::Value::dictionary({{"DT", "20240501"}, {"TM", "0915"}, {"SR", "0"}}), true,
       at(2024, 5, 1, 9, 15), 0, normal},
      {"an arrival time", base::Value::dictionary({{"DT", "20240501"}, {"TM", "2359"}, {"SR", "1"}}), true,
       at(2024, 5, 1, 23, 59), 1, normal},
      {"25:30 is 01:30 the next day", base::Value::dictionary({{"DT", "20240501"}, {"TM", "2530"}, {"SR", "0"}}), true,
       at(2024, 5, 2, 1, 30), 0, normal},
      {"48:00 is midnight two days on", base::Value::dictionary({{"DT", "20240501"}, {"TM", "4800"}, {"SR", "0"}}),
       true, at(2024, 5, 3, 0, 0), 0, normal},
      {"24:00 rolls over the month", base::Value::dictionary({{"DT", "20240531"}, {"TM", "2400"}, {"SR", "1"}}), true,
       at(2024, 6, 1, 0, 0), 1, normal},
      {"first train: 03:00 of the day", base::Value::dictionary({{"DT", "20240501"}, {"SR", "3"}}), true,
       at(2024, 5, 1, 3, 0), 0, first},
      {"last train: 02:59 of the day, arrival type", base::Value::dictionary({{"DT", "20240501"}, {"SR", "4"}}), true,
       at(2024, 5, 1, 2, 59), 1, last},
      {"an unreadable date: now, with the type and mode",
       base::Value::dictionary({{"DT", "2024-05-01"}, {"TM", "0915"}, {"SR", "1"}}), true, std::nullopt, 1, normal},
      {"SR 2 asks for nothing", base::Value::dictionary({{"DT", "20240501"}, {"TM", "0915"}, {"SR", "2"}}), false,
       std::nullopt, 0, normal},
      {"no SR", base::Value::dictionary({{"DT", "20240501"}, {"TM", "0915"}}), false, std::nullopt, 0, normal},
      {"SR 0 without a time", base::Value::dictionary({{"DT", "20240501"}, {"SR", "0"}}), false, std::nullopt, 0,
       normal},
      {"SR 3 without a date", base::Value::dictionary({{"SR", "3"}}), false, std::nullopt, 0, normal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = VTTransitTopViewController::dateForTransitQuery(c.query);
    ASSERT_EQ(d.has_value(), c.applies);
    if (!d) continue;
    // Compares two optionals, so the unreadable-date row passes only when the returned date is
    // empty too.
    EXPECT_EQ(d->date, c.date);
    EXPECT_EQ(d->type, c.type);
    EXPECT_EQ(d->mode, c.mode);
  }
}

// The flag picks the end: true reads the SF keys, false the ST keys. A place with name, latitude
// and longitude wins over a code; when the longitude is lacking, the code is used.
TEST_F(Rules, EndsOfAURLQuery) {
  struct Case {
    const char* what;
    // Names are percent-decoded, then stripped: "A%26B%20%231" decodes to "A&B #1" and loses the
    // ampersand, the space and the hash, which leaves "AB1". When nothing is left, the name
    // becomes 指定地点.
    base::Value query;
    const char* name;  // "": no end
    const char* code;
  } cases[] = {
      {"a station code", base::Value::dictionary({{"SF", "20001"}}), "東京", "20001"},
      {"a code the station table does not hold", base::Value::dictionary({{"SF", "99999"}}), "", ""},
      {"a code that is no number", base::Value::dictionary({{"SF", "abc"}}), "", ""},
      {"a place name, decoded",
       base::Value::dictionary({{"SF_NAME", "%E6%9D%B1%E4%BA%AC%E3%82%BF%E3%83%AF%E3%83%BC"},
                                {"SF_LATI", "35.6586"},
                                {"SF_LONG", "139.7454"}}),
       "東京タワー", "-2"},
      {"a place name, cleaned",
       base::Value::dictionary({{"SF_NAME", "A%26B%20%231"}, {"SF_LATI", "35.6586"}, {"SF_LONG", "139.7454"}}), "AB1",
       "-2"},
      {"a name of removed characters only",
       base::Value::dictionary({{"SF_NAME", "%3C%3E%20"}, {"SF_LATI", "35.6586"}, {"SF_LONG", "139.7454"}}), "指定地点",
       "-2"},
      {"the place wins over the code",
       base::Value::dictionary(
           {{"SF", "20001"}, {"SF_NAME", "%E5%A1%94"}, {"SF_LATI", "35.6586"}, {"SF_LONG", "139.7454"}}),
       "塔", "-2"},
      {"a place without its longitude is no place",
       base::Value::dictionary({{"SF", "20015"}, {"SF_NAME", "%E5%A1%94"}, {"SF_LATI", "35.6586"}}), "新宿", "20015"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const base::Value end = VTTransitTopViewController::endForTransitQuery(c.query, true);
    if (!*c.name) {
      EXPECT_TRUE(end.isAbsent());
      continue;
    }
    EXPECT_EQ(end["name"].string(), c.name);
    EXPECT_EQ(end["code"].string(), c.code);
    EXPECT_TRUE(VTTransitTopViewController::endForTransitQuery(c.query, false).isAbsent()) << "no arrival asked for";
  }
  // A place's coordinate is read as single precision and written with six decimals.
  const base::Value place = VTTransitTopViewController::endForTransitQuery(
      base::Value::dictionary({{"ST_NAME", "x"}, {"ST_LATI", "35.6586"}, {"ST_LONG", "139.7454"}}), false);
  // The expected text goes through the same float and "%f" instead of being written out as
  // 35.658600. Near 35 neighbouring floats lie about 0.0000038 apart, so the last decimals need
  // not match the text of the query.
  char latitude[32];
  std::snprintf(latitude, sizeof latitude, "%f", static_cast<double>(35.6586f));
  EXPECT_EQ(place["latitude"].string(), latitude);
  EXPECT_EQ(place["address"].string(), "不明");
  EXPECT_EQ(place["ruby"].string(), "地点");
}
