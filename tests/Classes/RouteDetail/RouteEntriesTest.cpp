// The reading rules of route, line and station-point entries: one train by
// equal group ids, walks and moves, place ends, the fare keys by the IC and
// commuter switches, the charge choice written into the document, and odd
// documents read without a crash.
#include <gtest/gtest.h>

#include <limits>

#include "Base/Calendar.h"
#include "Base/Json.h"
#include "Model/VTLineEntry.h"
#include "Model/VTRouteEntry.h"
#include "RouteDetailTestSupport.h"

namespace {

using namespace rd;

TEST(LineEntry, OneTrainByEqualGroupIds) {
  const base::Value a = leg("1", "御堂筋線", point("新大阪", "20141", "10:00"), point("江坂", "20143", "10:08"));
  const base::Value b = leg("1", "北大阪急行線", point("江坂", "20143", "10:08"), point("千里中央", "20144", "10:17"));
  const base::Value c = leg("2", "北大阪急行線", point("江坂", "20143", "10:08"), point("千里中央", "20144", "10:17"));
  const base::Value none = leg("", "北大阪急行線", point("江坂", "20143", "10:08"), point("千里中央", "20144", "10:17"));
  EXPECT_TRUE(VTLineEntry(a).isSameTrain(b));
  EXPECT_FALSE(VTLineEntry(a).isSameTrain(c));
  // Without a group id on either side there is no through train.
  EXPECT_FALSE(VTLineEntry(a).isSameTrain(none));
  EXPECT_FALSE(VTLineEntry(none).isSameTrain(none));
}

TEST(LineEntry, KindsOfLeg) {
  struct Case {
    const char* lineName;
    const char* railKind;
    bool walk, move, busOrTaxi;
  } cases[] = {
      {"徒歩", "徒歩", true, false, false},      {"徒歩", "移動", true, true, false},
      {"移動", "徒歩", true, true, false},       {"バス", "移動", false, true, true},
      {"都営バス", "バス", false, false, true}, {"タクシー", "移動", false, true, true},
      {"JR山手線", "電車", false, false, false},
  };
  for (const auto& c : cases) {
    const base::Value l = leg("1", c.lineName, point("a", "1", "09:00"), point("b", "2", "09:10"), c.railKind);
    SCOPED_TRACE(std::string(c.lineName) + "/" + c.railKind);
    EXPECT_EQ(VTLineEntry(l).isWalk(), c.walk);
    EXPECT_EQ(VTLineEntry(l).isMove(), c.move);
    EXPECT_EQ(VTLineEntry(l).isBusOrTaxi(), c.busOrTaxi);
  }
}

TEST(StationPoint, PlaceEndsTimesAndPlatforms) {
  base::Value p = point("丸の内の会社", "10900", "09:05");
  EXPECT_TRUE(VTStationPoint(p).isPlace());
  EXPECT_TRUE(VTStationPoint(point("新宿の店", "10901", "09:05")).isPlace());
  EXPECT_FALSE(VTStationPoint(point("東京", "20001", "09:05")).isPlace());
  EXPECT_EQ(VTStationPoint(p).timeText(), "09:05");
  EXPECT_FALSE(VTStationPoint(p).platformName().has_value());
  p.child("time").set("~A", A({{"type", "estimate"}}));
  p.set("platformName", T("14"));
  EXPECT_TRUE(VTStationPoint(p).isEstimate());
  EXPECT_EQ(VTStationPoint(p).platformName().value_or(""), "14");
  // Date and time are joined and read in the device's zone (Tokyo here).
  EXPECT_EQ(VTStationPoint(p).moment(), base::calendar::dateFrom(2025, 6, 2, 9, 5));
  // Texts that are no numbers read as 0; an absent time is 00:00.
  base::Value odd = base::Value::dictionary({{"time", base::Value::dictionary({{"hour", T("x")}})}});
  EXPECT_EQ(VTStationPoint(odd).timeText(), "00:00");
  EXPECT_FALSE(VTStationPoint(odd).moment().has_value());
  EXPECT_FALSE(VTStationPoint(base::Value::absent()).hasCoordinate());
}

TEST(RouteEntry, FareKeysByTheIcAndCommuterSwitches) {
  struct Case {
    bool ic, commuter;
    const char* route;
    const char* leg;
  } cases[] = {
      {false, false, "fare", "basicFare"},
      {true, false, "fareIc", "basicFareIc"},
      {false, true, "exceptCommuterFare", "exceptCommuterBasicFare"},
      {true, true, "exceptCommuterFareIc", "exceptCommuterBasicFareIc"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(VTRouteEntry::fareKey(c.ic, c.commuter), c.route);
    EXPECT_STREQ(VTLineEntry::basicFareKey(c.ic, c.commuter), c.leg);
  }
}

TEST(LineEntry, ChargeChoiceMarksThePickedEntryAndItsTwin) {
  base::Value l = leg("1", "のぞみ37号", point("東京", "20001", "09:00"), point("新大阪", "20141", "11:27"));
  l.set("chargeInfoList", chargeList({charge("自由席", "4960", true), charge("指定席", "5810", false),
                                      charge("グリーン席", "10680", false)}));
  // The commuter-pass list holds the same charges in another order.
  l.set("exceptChargeInfoList", chargeList({charge("指定席", "5810", false), charge("自由席", "4960", true)}));
  const auto marks = [&](bool except) {
    std::vector<std::string> out;
    for (const base::Value* c : VTLineEntry(l).charges(except)) out.push_back(VTRouteDocument::attrText(*c, "default"));
    return out;
  };
  EXPECT_TRUE(VTMutableLineEntry(l).chooseCharge(false, 1));
  EXPECT_EQ(marks(false), (std::vector<std::string>{"false", "true", "false"}));
  EXPECT_EQ(marks(true), (std::vector<std::string>{"true", "false"}));
  ASSERT_NE(VTLineEntry(l).chosenCharge(false), nullptr);
  EXPECT_EQ(VTLineEntry::chargeAmount(*VTLineEntry(l).chosenCharge(true)), "5810");

  // A pick in the commuter-pass list finds its twin in the other.
  EXPECT_TRUE(VTMutableLineEntry(l).chooseCharge(true, 1));
  EXPECT_EQ(marks(false), (std::vector<std::string>{"true", "false", "false"}));
  EXPECT_EQ(marks(true), (std::vector<std::string>{"false", "true"}));

  // A type the commuter-pass list lacks leaves that list's marks alone; a
  // row past the list changes nothing.
  EXPECT_TRUE(VTMutableLineEntry(l).chooseCharge(false, 2));
  EXPECT_EQ(marks(false), (std::vector<std::string>{"false", "false", "true"}));
  EXPECT_EQ(marks(true), (std::vector<std::string>{"false", "true"}));
  EXPECT_FALSE(VTMutableLineEntry(l).chooseCharge(false, 3));
  EXPECT_EQ(marks(false), (std::vector<std::string>{"false", "false", "true"}));
}

TEST(RouteEntry, OddDocumentsReadAsAbsent) {
  // A route whose leg list is a single node, a number, or damaged midway.
  const base::Value single = base::json::parse(R"({"lineList":{"line":{"lineName":{"~T":"x"}}}})");
  EXPECT_TRUE(VTRouteEntry(single).lines().empty());
  const base::Value damaged = base::json::parse(R"({"lineList":{"line":[{"lineName":{"~T":"a"}}, 3, {}]}})");
  EXPECT_EQ(VTRouteEntry(damaged).lines().size(), 1u);
  const base::Value number = base::json::parse(R"({"lineList":{"line":5},"time":{"hour":"1"},"transfer":{"~T":"two"}})");
  EXPECT_TRUE(VTRouteEntry(number).lines().empty());
  EXPECT_EQ(VTRouteEntry(number).hourText(), "");
  EXPECT_EQ(VTRouteEntry(number).countedTransfers(), 0);
  // Charges that are not nodes end the list; a single node where the list
  // should be reads as no list.
  const base::Value charges = base::json::parse(
      R"({"chargeInfoList":{"chargeInfo":[{"chargeType":{"~T":"指定席"}},"x",{"chargeType":{"~T":"グリーン席"}}]},
          "exceptChargeInfoList":{"chargeInfo":{"chargeType":{"~T":"指定席"}}}})");
  EXPECT_EQ(VTLineEntry(charges).charges(false).size(), 1u);
  EXPECT_TRUE(VTLineEntry(charges).charges(true).empty());
  // Nothing at all.
  const VTLineEntry nothing(base::Value::absent());
  EXPECT_EQ(nothing.lineName(), "");
  EXPECT_FALSE(nothing.sectionPalette().has_value());
  EXPECT_FALSE(nothing.namePrefix().has_value());
  EXPECT_EQ(nothing.changeMinutes(), 0);
}

TEST(LineEntry, ChangeMinutesFromTheLastRealEntry) {
  base::Value l = leg("2", "丸ノ内線", point("東京", "20001", "09:00"), point("新宿", "20015", "09:15"));
  l.set("changeTimeList",
        base::json::parse(R"({"changeTime":[{"~A":{"type":"real"},"hour":{"~T":"0"},"min":{"~T":"3"}},
                                             {"~A":{"type":"real"},"hour":{"~T":"1"},"min":{"~T":"5"}},
                                             {"~A":{"type":"plan"},"hour":{"~T":"0"},"min":{"~T":"9"}}]})"));
  EXPECT_EQ(VTLineEntry(l).changeMinutes(), 65);
  // An hour past any time is held to what the count of minutes can hold.
  l.set("changeTimeList",
        base::json::parse(R"({"changeTime":[{"~A":{"type":"real"},"hour":{"~T":"9223372036854775807"},"min":{"~T":"1"}}]})"));
  EXPECT_EQ(VTLineEntry(l).changeMinutes(), std::numeric_limits<int>::max());
}

TEST(LineEntry, AirlinePrefixIsThreeCharacters) {
  EXPECT_EQ(VTLineEntry(leg("1", "JAL123便", point("a", "1", "09:00"), point("b", "2", "10:00"))).namePrefix().value_or(""),
            "JAL");
  EXPECT_EQ(VTLineEntry(leg("1", "日本航空", point("a", "1", "09:00"), point("b", "2", "10:00"))).namePrefix().value_or(""),
            "日本航");
  EXPECT_FALSE(VTLineEntry(leg("1", "JL", point("a", "1", "09:00"), point("b", "2", "10:00"))).namePrefix());
}

}  // namespace
