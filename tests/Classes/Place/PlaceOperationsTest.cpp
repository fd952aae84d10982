// The class operations of places: route-search pairs of a place end, walking
// minutes, cleaning names, and completing places on the shipped database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/VTNearStationRecord.h"
#include "Model/VTPlaceRecord.h"
#include "Model/VTSQLiteManager.h"
#include "Place/VTPlaceViewController.h"
#include "Services/Location.h"

namespace {

using Place = VTPlaceViewController;

// The code and name are set last and so win over the same keys in the extra pairs. The name is
// built from the code, which keeps entries apart.
base::Value entry(const char* code, std::initializer_list<std::pair<std::string_view, base::ValueInit>> more) {
  base::Value e = base::Value::dictionary(more);
  e.set("code", code);
  e.set("name", "駅" + std::string(code));
  return e;
}

// The list is taken by value and moved in, so a caller that needs it again passes a clone. The
// coordinates are strings, as they are sent.
base::Value placeWith(const char* code, base::Value stations) {
  return base::Value::dictionary({{"name", "自宅"},
                                  {"ruby", "地点"},
                                  {"code", code},
                                  {"latitude", "35.681000"},
                                  {"longitude", "139.767000"},
                                  {"stationList", std::move(stations)}});
}

// ---- makePlaceParameter ----

TEST(PlaceParameter, TheWorkedExampleOfTwoStations) {
  base::Value stations = base::Value::array();
  stations.append(entry("22828", {{"moveName", "徒歩"}, {"moveTime", "5"}, {"moveFare", "0"}, {"distance", 300.0}}));
  stations.append(entry("1234", {{"moveName", "バス"}, {"moveTime", "12"}, {"moveFare", "210"}, {"distance", 2400.0}}));
  const base::Value place = placeWith("-1", std::move(stations));

  const base::Value departure = Place::makePlaceParameter(place, true);
  // VN1 is hexadecimal: twelve digits for the number of stations, here 2, then code, minutes and
  // ffff for each. 22828 is 592c and 5 minutes 0005; 1234 is 04d2 and 12 minutes 000c. Means and
  // fare travel apart in VNK1, in the same order, and the distance is not sent.
  EXPECT_EQ(departure, base::Value::dictionary({{"SF", "10900"},
                                                {"VNN1", "自宅"},
                                                {"VN1", "000000000002592c0005ffff04d2000cffff"},
                                                {"VNK1", "徒歩:0;バス:210;"},
                                                {"LATF", "35.681000"},
                                                {"LNGF", "139.767000"},
                                                {"MVF", "60"},
                                                {"COORD", "1"},
                                                {"SPEC", "DEGREE"},
                                                {"LDW", "4000"}}));

  // The arrival end carries the same values under its own keys: a 2 in place of the 1, a T in
  // place of the F.
  const base::Value arrival = Place::makePlaceParameter(place, false);
  EXPECT_EQ(arrival["ST"].string(), "10901");
  EXPECT_EQ(arrival["VN2"].string(), "000000000002592c0005ffff04d2000cffff");
  EXPECT_EQ(arrival["VNK2"].string(), "徒歩:0;バス:210;");
  EXPECT_EQ(arrival["LATT"].string(), "35.681000");
  EXPECT_EQ(arrival["LNGT"].string(), "139.767000");
  // Keys of the departure end must not appear here, or this place would be taken for both ends of
  // the route.
  EXPECT_FALSE(arrival.has("SF"));
  EXPECT_FALSE(arrival.has("LATF"));
}

TEST(PlaceParameter, EachCaseOfTheRule) {
  struct Case {
    const char* what;
    base::Value place;
    bool departure;
    // An empty list means the result must be an empty dictionary. Otherwise only the keys named
    // are checked, and others may be present.
    std::vector<std::pair<std::string, std::string>> expected;  // key, value ("<absent>" for none)
  };
  base::Value walkDefaults = base::Value::array();
  // Only a distance is given, so the rest must come from defaults. 130.7 counts as 130 metres,
  // which at sixty a minute rounds up to 3, hence 0003 below; the code 20015 is 4e2f.
  walkDefaults.append(entry("20015", {{"distance", 130.7f}}));
  base::Value timeOverDistance = base::Value::array();
  // The distance alone would give 84 minutes, so the 0007 expected below can only come from
  // moveTime.
  timeOverDistance.append(entry("20001", {{"moveTime", "7"}, {"distance", 5000.0}}));
  base::Value wideCode = base::Value::array();
  // 70000 is 11170 in hexadecimal and 300 is 12c. Four digits are a minimum width, so the code
  // takes five and the minutes become 012c.
  wideCode.append(entry("70000", {{"moveTime", "300"}}));
  base::Value noCoordinates = base::Value::dictionary({{"code", "-2"}, {"name", "港"}});

  std::vector<Case> cases;
  // A positive code is an ordinary station, and an empty result says that there is no place to
  // describe. The three cases after it show that -3, 0 and a missing code are treated alike.
  cases.push_back({"a station gives nothing", base::Value::dictionary({{"code", "20001"}, {"name", "東京"}}), true, {}});
  cases.push_back({"code -3 gives nothing", base::Value::dictionary({{"code", "-3"}}), true, {}});
  cases.push_back({"code 0 gives nothing", base::Value::dictionary({{"code", "0"}}), true, {}});
  cases.push_back({"no code gives nothing", base::Value::dictionary({{"name", "x"}}), true, {}});
  // The record does hold a station here, yet neither station key is sent: under -2 the list is not
  // the user's own choice.
  cases.push_back({"a -2 place sends no stations", placeWith("-2", walkDefaults.clone()), true,
                   {{"SF", "10900"}, {"VNN1", "自宅"}, {"VN1", "<absent>"}, {"VNK1", "<absent>"}}});
  // No stations is still an answer under -1: a count of zero and an empty VNK2 are sent, not left
  // out.
  cases.push_back({"a -1 place with no stations", placeWith("-1", base::Value::array()), false,
                   {{"VN2", "000000000000"}, {"VNK2", ""}}});
  // The literal is split after the count to make the entry readable; the compiler joins the two
  // halves.
  cases.push_back({"defaults: walking minutes of the distance, on foot, no fare", placeWith("-1", walkDefaults.clone()),
                   true, {{"VN1", "000000000001" "4e2f0003ffff"}, {"VNK1", "徒歩:0;"}}});
  cases.push_back({"moveTime wins over the distance", placeWith("-1", timeOverDistance.clone()), true,
                   {{"VN1", "000000000001" "4e210007ffff"}}});
  cases.push_back({"codes and minutes beyond four hex digits widen", placeWith("-1", wideCode.clone()), true,
                   {{"VN1", "000000000001" "11170012cffff"}}});
  cases.push_back({"no coordinates, no coordinate pairs; the name is empty when missing",
                   noCoordinates.clone(), true, {{"LATF", "<absent>"}, {"LNGF", "<absent>"}, {"VNN1", "港"}}});
  // VNN2 is present but empty, which differs from a key that is absent.
  cases.push_back({"a nameless place sends an empty name",
                   base::Value::dictionary({{"code", "-2"}}), false, {{"VNN2", ""}, {"MVF", "60"}}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const base::Value out = Place::makePlaceParameter(c.place, c.departure);
    // Without this branch a case that expects nothing would check nothing, since the loop below
    // has no pairs to run over. A null value would not do either: it must be a dictionary.
    if (c.expected.empty()) {
      EXPECT_TRUE(out.isDictionary());
      EXPECT_EQ(out.size(), 0u);
    }
    for (const auto& [key, value] : c.expected) {
      if (value == "<absent>") {
        EXPECT_FALSE(out.has(key)) << key;
      } else {
        EXPECT_EQ(out[key].text(), value) << key;
      }
    }
  }
}

// ---- Walking time and cleaning ----

TEST(PlaceWalkingTime, SixtyMetresAMinuteFromWholeMetresRoundedUp) {
  // The fraction of a metre is dropped before the division is rounded up. So 60.5 counts as 60 and
  // takes 1 minute, 61 takes 2, and 0.9 counts as 0 and takes none; 3999.9 becomes 3999, and 66.65
  // rounds up to 67. A negative distance gives 0.
  const struct {
    double metres;
    std::int64_t minutes;
  } cases[] = {{130.7, 3}, {120.0, 2}, {0, 0}, {0.9, 0}, {1, 1}, {59.99, 1}, {60, 1}, {60.5, 1}, {61, 2}, {3999.9, 67},
               {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(Place::walkingTime(c.metres), c.minutes) << c.metres << " m";
}

TEST(PlaceDeleteString, RemovesWhatMayNotTravelInAName) {
  // Beyond the basic plane the first half of the surrogate pair matters: U+1F338 is D83C DF38 and
  // stays, U+1F600 is D83D DE00 and goes. Regional indicators also begin with D83C, but two in a
  // row form a flag and go together, while a single one stays.
  const struct {
    const char* what;
    // A std::string, because the control character cases contain a zero byte and are built with an
    // explicit length. Where a letter follows a hex escape the literal is split, as "b" would
    // otherwise be read as another hex digit.
    std::string in;
    // The result is well-formed UTF-8 even when the input is not: halves encoded in three bytes
    // each are joined into one four-byte character if they match, and dropped if they stand alone.
    std::string out;
  } cases[] = {
      {"query and markup characters", "A&B #1", "AB1"},
      {"every listed character", "<>'\"&=/# @%*+-'[]{}$x", "x"},
      {"the ideographic space stays", "東京　駅", "東京　駅"},
      {"kana and kanji stay", "新宿三丁目", "新宿三丁目"},
      {"U+1F600 goes", "笑\U0001F600顔", "笑顔"},
      {"U+1F338 stays", "花\U0001F338", "花\U0001F338"},
      {"a flag of two regional indicators goes", "日本\U0001F1EF\U0001F1F5", "日本"},
      {"a single regional indicator at the end stays", "J\U0001F1EF", "J\U0001F1EF"},
      {"a flag followed by more text", "\U0001F1EF\U0001F1F5x", "x"},
      {"other planes go", "\U00020BB7野家", "野家"},
      // Mended: a surrogate without its partner is no character and goes.
      {"a lone U+D83C at the end goes", "東京\xED\xA0\xBC", "東京"},
      {"a lone high surrogate keeps the character after it", "a\xED\xA0\xBD" "b", "ab"},
      {"a stray low surrogate goes", "a\xED\xB8\x80" "b", "ab"},
      {"a U+1F338 written as two three-byte halves is kept whole", "\xED\xA0\xBC\xED\xBC\xB8", "\U0001F338"},
      {"a flag, then a lone U+D83C", "\U0001F1EF\xED\xA0\xBC", "\U0001F1EF"},
      {"other ill-formed bytes go", "a\xFF\xC3(b", "a(b"},
      {"control characters go", std::string("\0\n\r\t\x1F", 5) + "東\x7F京\u0085\u009F", "東京"},
      {"only control characters leave nothing", std::string("\0\n\r", 3), ""},
      {"the characters after the controls stay", "\u00A0\u00E9", "\u00A0\u00E9"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Place::deleteString(c.in), c.out) << c.what;
}

// ---- Completing places on the shipped database ----

class PlaceCompletion : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so no lookup relies on what an earlier test left behind.
  void SetUp() override { VTSQLiteManager::formatDataBase(); }
};

TEST_F(PlaceCompletion, WithoutAnAddressOrACoordinateThePlaceIsReturnedAsItWas) {
  // The code already says -2, yet that is not enough to start completion: the comparison would
  // fail if even a ruby or an empty station list had been added.
  const base::Value given = base::Value::dictionary({{"name", "x"}, {"code", "-2"}});
  EXPECT_EQ(Place::placeForPlace(given), given);
  EXPECT_EQ(Place::placeForPlace(base::Value::dictionary()), base::Value::dictionary());
}

TEST_F(PlaceCompletion, ACoordinateAloneGetsAnEmptyNameAndTheFiveNearestStationsWalking) {
  // Between Tokyo and Yurakucho: more than five stations lie within 4000 m.
  const base::Value point = base::Value::dictionary({{"latitude", "35.679000"}, {"longitude", "139.765000"}});
  const base::Value place = Place::placeForPlace(point);
  EXPECT_EQ(place["name"].string(), "");
  EXPECT_EQ(place["ruby"].string(), "地点");
  EXPECT_EQ(place["code"].string(), "-2");
  EXPECT_EQ(point.size(), 2u) << "the argument is not changed";

  const base::Value& stations = place["stationList"];
  ASSERT_EQ(stations.size(), 5u);
  // The casts round the point to single precision, so that the query below measures from the same
  // spot as the completion and finds the same order.
  const svc::LocationCoordinate2D at{static_cast<float>(35.679), static_cast<float>(139.765)};
  VTSQLiteManager::Region region{at.latitude, at.longitude, 1, 1};
  const base::Value all = VTSQLiteManager::sharedManager().getStationsRegion(region, 4000);
  // With five or fewer in range, the limit of five would not be put to the test.
  ASSERT_GT(all.size(), 5u);
  double last = 0;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const VTNearStationRecord near(stations[i]);
    EXPECT_EQ(near.code(), VTStationRecord(all[i]).code()) << "the nearest first";
    // Equal distances are allowed; only a step back towards the point would break the order.
    EXPECT_GE(near.distance(), last);
    last = near.distance();
    EXPECT_EQ(near.moveName(), "徒歩");
    EXPECT_EQ(near.moveTime(), Place::walkingTime(near.distance()));
    EXPECT_EQ(near.moveFare(), 0);
  }
}

TEST_F(PlaceCompletion, AnAddressNamesThePlaceCleanedAndAPointFarFromStationsHasNone) {
  const base::Value place = Place::placeForPlace(
      base::Value::dictionary({{"address", "東京都 小笠原村#父島"}, {"latitude", "27.094"}, {"longitude", "142.191"}}));
  // The space and the "#" of the address are gone, so a name taken from an address passes through
  // the same cleaning as a typed one.
  EXPECT_EQ(place["name"].string(), "東京都小笠原村父島");
  // A search that finds nothing leaves an empty array, so readers may count the list without
  // asking whether it exists.
  EXPECT_TRUE(place["stationList"].isArray());
  EXPECT_EQ(place["stationList"].size(), 0u);
}

TEST_F(PlaceCompletion, WhatThePlaceHasStays) {
  base::Value own = base::Value::array();
  own.append(entry("20001", {{"moveName", "バス"}, {"moveTime", "9"}}));
  // Each field that completion could fill already has a value different from its default, such as
  // the code -1 and a ruby of its own, so equality shows that none was overwritten.
  const base::Value given = base::Value::dictionary({{"name", "会社"},
                                                     {"ruby", "かいしゃ"},
                                                     {"code", "-1"},
                                                     {"address", "不明"},
                                                     {"latitude", "35.0"},
                                                     {"longitude", "139.0"},
                                                     {"stationList", own.clone()}});
  EXPECT_EQ(Place::placeForPlace(given), given);
}

TEST_F(PlaceCompletion, ANameAndACoordinateMakeAPlaceOfUnknownAddress) {
  const base::Value place = Place::placeForName("待ち合わせ", {35.658034, 139.701636});
  EXPECT_EQ(place["name"].string(), "待ち合わせ");
  // The caller knows only a name and a point, so the address gets this fixed word. The given name
  // is kept and not replaced by it.
  EXPECT_EQ(place["address"].string(), "不明");
  // The numbers become text with six decimals, the form in which places store their coordinates.
  EXPECT_EQ(place["latitude"].string(), "35.658034");
  EXPECT_EQ(place["longitude"].string(), "139.701636");
  EXPECT_EQ(place["code"].string(), "-2");
  ASSERT_GT(place["stationList"].size(), 0u);
  EXPECT_EQ(place["stationList"][0]["name"].string(), "渋谷");
}

TEST_F(PlaceCompletion, ANearStationEntryKeepsItsMeansAndFareButNotItsMinutes) {
  // This station has no distance yet, so one is measured from the point passed in, which is the
  // station's own.
  const base::Value station = base::Value::dictionary(
      {{"code", "20012"}, {"name", "渋谷"}, {"latitude", "35.658034"}, {"longitude", "139.701636"}});
  base::Value made = Place::makeDefaultNearStation(station, {35.658034, 139.701636});
  // A metre of slack allows for rounding in the coordinates.
  EXPECT_NEAR(made["distance"].doubleValue(), 0, 1);
  EXPECT_EQ(made["moveName"].string(), "徒歩");
  EXPECT_EQ(made["moveTime"].string(), "0");
  EXPECT_EQ(made["moveFare"].string(), "0");

  // The entry has no coordinates and the point passed is 0, 0, so a distance measured afresh could
  // hardly come out as 130.7.
  const base::Value chosen = base::Value::dictionary(
      {{"code", "20012"}, {"distance", 130.7}, {"moveName", "タクシー"}, {"moveTime", "30"}, {"moveFare", "700"}});
  made = Place::makeDefaultNearStation(chosen, {0, 0});
  EXPECT_EQ(made["distance"].doubleValue(), 130.7) << "a distance it has is kept";
  EXPECT_EQ(made["moveName"].string(), "タクシー");
  // The 30 minutes are replaced by what the distance gives on foot, 130 / 60 rounded up, although
  // the means is a taxi. Code that wants to keep entered minutes must set them after this call.
  EXPECT_EQ(made["moveTime"].string(), "3");
  EXPECT_EQ(made["moveFare"].string(), "700");
}

}  // namespace
