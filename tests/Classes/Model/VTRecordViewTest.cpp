// The typed views over the records that pass between screens. Each case reads
// a record in the form that is stored and handed over (so that a key name
// changed by mistake shows), and writes through the mutable view.
#include <gtest/gtest.h>

#include "Base/Archive.h"
#include "Base/Calendar.h"
#include "Base/Json.h"
#include "Model/VTNearStationRecord.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTReportItem.h"
#include "Model/VTRouteSearchRequest.h"
#include "Model/VTStationRecord.h"
#include "Model/VTStationTimetableRequest.h"
#include "Model/VTTransitAlarmPoint.h"
#include "Model/VTTransitCondition.h"
#include "Model/VTTransitQuery.h"

namespace {

// A view over a const value only reads.
template <typename View>
constexpr bool writes = requires(const View& v) { v.setName(""); };
// The requires-expression asks whether setName("") compiles on a const view object. The mutable
// views are also used as const objects below, so constness of the view itself must not block
// writing. A setter that slips onto a read-only view stops the build here, before a test runs.
static_assert(!writes<VTStationRecord> && writes<VTMutableStationRecord>);
static_assert(!writes<VTPlaceRecord> && writes<VTMutablePlaceRecord>);
template <typename View>
constexpr bool writesDate = requires(const View& v) { v.setDate(std::nullopt); };
static_assert(!writesDate<VTTransitCondition> && writesDate<VTMutableTransitCondition>);

TEST(RecordViews, StationsAndPlaces) {
  const base::Value station = base::json::parse(
      R"({"name":"東京","ruby":"とうきょう","code":"22828","latitude":"35.681236","longitude":"139.767125"})");
  const VTStationRecord s(station);
  EXPECT_EQ(s.name(), "東京");
  EXPECT_EQ(s.ruby(), "とうきょう");
  EXPECT_EQ(s.code(), "22828");
  EXPECT_TRUE(s.isStation());
  EXPECT_EQ(s.latitude(), "35.681236");
  EXPECT_EQ(s.longitude(), "139.767125");
  EXPECT_FALSE(s.hasDistance());
  // Equality with the parsed record means make has to produce these five keys and keep the code
  // and both coordinates as text. A number in their place, or an extra key such as distance, would
  // break the match.
  EXPECT_EQ(VTStationRecord::make("東京", "とうきょう", "22828", "35.681236", "139.767125"), station);

  // Codes as a writer other than ours may have stored them.
  struct Case {
    // The code may be text or a number. Text "10900" and the number 22828 both count as stations,
    // while negative codes, empty text and an absent value do not.
    base::Value code;
    bool isStation;
  } cases[] = {{"-1", false}, {"-2", false}, {"10900", true}, {22828, true}, {"", false}, {base::Value(), false}};
  for (const auto& c : cases) {
    base::Value r = base::Value::dictionary({{"code", c.code.clone()}});
    EXPECT_EQ(VTStationRecord(r).isStation(), c.isStation) << c.code.text();
  }

  const base::Value place = base::json::parse(
      R"({"name":"東京駅周辺","ruby":"地点","code":"-1","address":"東京都千代田区丸の内周辺",
          "latitude":"35.681000","longitude":"139.767000",
          "stationList":[{"name":"東京","code":"22828","distance":120.5,"moveName":"バス","moveTime":"5","moveFare":"210"}]})");
  const VTPlaceRecord p(place);
  EXPECT_EQ(p.name(), "東京駅周辺");
  EXPECT_EQ(p.code(), VTPlaceRecord::kCodePlaceWithStations);
  EXPECT_FALSE(p.isStation());
  EXPECT_EQ(p.address(), "東京都千代田区丸の内周辺");
  EXPECT_TRUE(p.hasPosition());
  // The size is asserted before element 0 is read, so an empty list ends the case here and not at
  // the index below.
  ASSERT_EQ(p.stationList().size(), 1u);
  const VTNearStationRecord near(p.stationList()[0]);
  EXPECT_EQ(near.name(), "東京");
  EXPECT_DOUBLE_EQ(near.distance(), 120.5);
  EXPECT_EQ(near.moveName(), "バス");
  // moveTime and moveFare are stored as the texts "5" and "210" but read as integers, while
  // distance is stored and read as a real number.
  EXPECT_EQ(near.moveTime(), 5);
  EXPECT_EQ(near.moveFare(), 210);
  EXPECT_FALSE(VTPlaceRecord(base::Value::dictionary({{"name", "x"}})).hasPosition());
}

TEST(RecordViews, WritesLandInTheValue) {
  base::Value entry = VTStationRecord::make("新宿", "しんじゅく", "22741", "35.6896", "139.7006");
  // The view is const, yet each setter changes entry. That is why the checks below look at entry
  // directly and not through the view.
  const VTMutableNearStationRecord near(entry);
  near.setDistance(300.0);
  near.setMoveName(VTNearStationRecord::kWalk);
  near.setMoveTime(5);
  near.setMoveFare(VTNearStationRecord::kNoFare);
  // The setter took the integer 5 but the record holds the text "5", the same form the station
  // list above was parsed from.
  EXPECT_EQ(entry["moveTime"], base::Value("5"));
  EXPECT_EQ(entry["moveName"].string(), "徒歩");
  near.removeDistance();
  EXPECT_FALSE(entry.has("distance"));

  base::Value place = base::Value::dictionary();
  const VTMutablePlaceRecord p(place);
  p.setAddress("不明");
  p.setCode(VTPlaceRecord::kCodePoint);
  // Moving entry hands the record to the list. From here on it is reached through place, and
  // neither entry nor the view near may be used for it any more.
  p.setStationList(base::Value::array({std::move(entry)}));
  EXPECT_EQ(place["code"].string(), "-2");
  EXPECT_EQ(place["stationList"][0]["name"].string(), "新宿");
}

TEST(RecordViews, RouteSearchConditionRequestAndQuery) {
  const base::Date date = base::calendar::dateFrom(2026, 4, 1, 9, 30);
  // The absent arrival passed to make must leave no key behind: the record it is compared with
  // below has only SF and DT. DT is set after make, so it follows SF in both.
  base::Value condition = VTTransitCondition::make(VTStationRecord::make("東京", "とうきょう", "22828", "35.68", "139.76"),
                                                   base::Value());
  VTMutableTransitCondition(condition).setDate(date);
  // The stored form is what the history compares by its bytes.
  base::Value stored = base::Value::dictionary(
      {{"SF", VTStationRecord::make("東京", "とうきょう", "22828", "35.68", "139.76")}, {"DT", date}});
  EXPECT_EQ(base::archive::encode(condition), base::archive::encode(stored));
  const VTTransitCondition c(condition);
  EXPECT_EQ(VTStationRecord(c.departure()).code(), "22828");
  EXPECT_TRUE(c.arrival().isAbsent());
  EXPECT_EQ(c.date(), date);
  VTMutableTransitCondition(condition).setDate(std::nullopt);
  EXPECT_FALSE(condition.has("DT"));

  const base::Value request = base::json::parse(
      R"({"SF":"22828","ST":"10901","SV1":"22741","SV2":"22596","DT":"20260401","TM":"0930","SR":"1","FC":"100"})");
  const VTRouteSearchRequest r(request);
  EXPECT_EQ(r.departure(), "22828");
  EXPECT_EQ(r.arrival(), VTStationRecord::kCodePlaceArrival);
  // The index counts from zero while the keys count from one: via(0) reads SV1 and via(1) reads
  // SV2. A missing key and an index far out of range, such as 7, both give empty text.
  EXPECT_EQ(r.via(0), "22741");
  EXPECT_EQ(r.via(1), "22596");
  EXPECT_EQ(r.via(2), "");
  EXPECT_EQ(r.via(7), "");
  EXPECT_EQ(r.date(), "20260401");
  EXPECT_EQ(r.time(), "0930");
  EXPECT_EQ(r.searchType(), VTRouteSearchRequest::kSearchByArrival);
  EXPECT_FALSE(r.isLastTrain());

  const base::Value query = base::json::parse(
      R"({"SF_NAME":"%E6%9D%B1%E4%BA%AC","SF_LATI":"35.68","SF_LONG":"139.76","ST":"22741","SEARCH":"1"})");
  const VTTransitQuery q(query);
  // The name comes back still percent-encoded, so whoever shows it has to decode it first.
  EXPECT_EQ(q.departureName().string(), "%E6%9D%B1%E4%BA%AC");
  EXPECT_EQ(q.departureLatitude(), "35.68");
  EXPECT_EQ(q.departureLongitude(), "139.76");
  // A name and a position do not stand in for the departure code: without an SF key the departure
  // stays absent.
  EXPECT_TRUE(q.departure().isAbsent());
  EXPECT_EQ(q.arrival().string(), "22741");
  EXPECT_TRUE(q.isSearchRequested());
  EXPECT_FALSE(VTTransitQuery(base::json::parse(R"({"SEARCH":"0"})")).isSearchRequested());
}

TEST(RecordViews, TimetableRequestAlarmPointAndReport) {
  base::Value request = base::json::parse(R"({"FC":"500","SF":"1234","LF":"77","D":"2","DT":"20260401"})");
  const VTMutableStationTimetableRequest t(request);
  EXPECT_TRUE(t.isBus());
  EXPECT_EQ(t.station(), "1234");
  EXPECT_EQ(t.line(), "77");
  EXPECT_EQ(t.direction(), "2");
  t.removeDate();
  // Comparing the whole request shows that removeDate takes out DT and leaves the other four keys
  // as they were.
  EXPECT_EQ(request, base::json::parse(R"({"FC":"500","SF":"1234","LF":"77","D":"2"})"));

  const base::Date departs = base::calendar::dateFrom(2026, 4, 1, 8, 5);
  base::Value point = base::Value::dictionary();
  const VTMutableTransitAlarmPoint a(point);
  a.setType(VTTransitAlarmPoint::kTypeDeparture);
  a.setStationName("東京");
  a.setDepartureTime(departs);
  a.setNextLineName("ＪＲ山手線");
  a.setSetTime("10");
  // Keys are listed in the order in which the setters ran, and a time that was never set has no
  // key. Reordering the calls above changes this list.
  EXPECT_EQ(point.keys(), (std::vector<std::string>{"type", "stationName", "departureTime", "nextLineName", "setTime"}));
  const VTTransitAlarmPoint read(point);
  EXPECT_EQ(read.departureTime(), departs);
  EXPECT_FALSE(read.arrivalTime().has_value());
  EXPECT_EQ(read.leadMinutes(), 10);

  const base::Value reply = base::json::parse(
      R"({"tweets":[{"message":"山手線 内回り 東京付近 混雑状況:座れる 運行状況:平常運転  http://x #velora_r #e00000001",
                     "statusId":"42","userScreenName":"ゲスト","userName":"guest","createdAt":1775000000000,
                     "profileImageUrlHttps":"https://img/1.png","like":3},{"message":"x","like":"many"}]})");
  const base::Value& items = reply[VTReportItem::kListKey];
  const VTReportItem first(items[0]);
  EXPECT_EQ(first.statusId(), "42");
  EXPECT_EQ(first.userScreenName(), "ゲスト");
  EXPECT_EQ(first.userName(), "guest");
  // The time is in milliseconds and too large for 32 bits. A double holds it exactly, since it is
  // far below 2^53.
  EXPECT_DOUBLE_EQ(first.createdAtMilliseconds(), 1775000000000.0);
  EXPECT_EQ(first.profileImageUrlHttps(), "https://img/1.png");
  EXPECT_EQ(first.like(), 3);
  EXPECT_EQ(VTReportItem(items[1]).like(), 0);  // not a number
}

}  // namespace
