// The route text: the worked example line by line, the fare and commuter
// rules, charges, through runs, estimated times and platforms.
#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "Model/VTMyDataManager.h"
#include "Reminder/VTRouteMessageBody.h"
#include "Reminder/VTScheduleManager.h"
#include "ReminderTestSupport.h"

namespace {

// 新宿 → 東京 (中央線 快速, platform 7 to 1, seat 520 yen chosen), a walk to
// 大手町 with an estimated arrival, 東西線 to 日本橋; 2015-04-01.
constexpr const char* kExampleRoute = R"({
  "departureTime": {"date": {"year": {"~T": "2015"}, "month": {"~T": "4"}, "day": {"~T": "1"}},
                    "time": {"hour": {"~T": "8"}, "min": {"~T": "0"}}},
  "arrivalTime": {"date": {"year": {"~T": "2015"}, "month": {"~T": "4"}, "day": {"~T": "1"}},
                  "time": {"hour": {"~T": "8"}, "min": {"~T": "31"}}},
  "transfer": {"~T": "1"}, "fare": {"~T": "400"}, "fareIc": {"~T": "392"},
  "exceptCommuterFare": {"~T": "200"}, "exceptCommuterFareIc": {"~T": "196"},
  "lineList": {"line": [
    {"~A": {"groupId": "1"}, "lineName": {"~T": "中央線"}, "railKind": {"~T": "電車"},
     "kind": {"~T": "快速"}, "boundFor": {"~T": "東京"},
     "basicFare": {"~T": "200"}, "basicFareIc": {"~T": "196"},
     "exceptCommuterBasicFare": {"~T": "0"}, "exceptCommuterBasicFareIc": {"~T": "0"},
     "chargeInfoList": {"chargeInfo": [
        {"~A": {"default": "false"}, "chargeType": {"~T": "グリーン"}, "charge": {"~T": "780"}},
        {"~A": {"default": "true"}, "chargeType": {"~T": "座席指定"}, "charge": {"~T": "520"}}]},
     "exceptChargeInfoList": {"chargeInfo": [
        {"~A": {"default": "true"}, "chargeType": {"~T": "グリーン"}, "charge": {"~T": "1240"}}]},
     "stationFrom": {"stationName": {"~T": "新宿"}, "platformName": {"~T": "7"},
                     "time": {"hour": {"~T": "8"}, "min": {"~T": "0"}}},
     "stationTo": {"stationName": {"~T": "東京"}, "platformName": {"~T": "1"},
                   "time": {"hour": {"~T": "8"}, "min": {"~T": "14"}}}},
    {"lineName": {"~T": "移動"}, "railKind": {"~T": "徒歩"},
     "stationFrom": {"stationName": {"~T": "東京"}, "time": {"hour": {"~T": "8"}, "min": {"~T": "14"}}},
     "stationTo": {"stationName": {"~T": "大手町"},
                   "time": {"~A": {"type": "estimate"}, "hour": {"~T": "8"}, "min": {"~T": "22"}}}},
    {"~A": {"groupId": "3"}, "lineName": {"~T": "東西線"}, "railKind": {"~T": "電車"},
     "kind": {"~T": "各駅停車"}, "boundFor": {"~T": "西船橋"},
     "basicFare": {"~T": "200"}, "basicFareIc": {"~T": "196"},
     "exceptCommuterBasicFare": {"~T": "200"}, "exceptCommuterBasicFareIc": {"~T": "196"},
     "stationFrom": {"stationName": {"~T": "大手町"}, "platformName": {"~T": "2"},
                     "time": {"hour": {"~T": "8"}, "min": {"~T": "27"}}},
     "stationTo": {"stationName": {"~T": "日本橋"}, "platformName": {"~T": "3"},
                   "time": {"hour": {"~T": "8"}, "min": {"~T": "31"}}}}
  ]}
})";

// Stops after the service name, because the link on the footer's last line is a build setting that
// the test appends. The walk's arrival is marked "#08:22" since its time is of type "estimate",
// the default charge of 520 is picked over the 780 one, and a leg without fare or platform leaves
// those pieces out.
constexpr const char* kExampleText =
    "もうすぐ着きます！\n"
    "\n"
    "2015/04/01\n"
    "08:00発 新宿\n"
    "08:31着 日本橋\n"
    "乗換1回 400円\n"
    "※切符を利用した運賃です\n"
    "\n"
    "[出発] 新宿 [200円]\n"
    " ｜ (08:00発 7番ホーム)\n"
    " ｜ 中央線 [座席指定520円]\n"
    " ｜ 快速 東京行き\n"
    " ｜ (08:14着 1番ホーム)\n"
    "[下車] 東京\n"
    " ｜ (08:14発)\n"
    " ｜ 徒歩\n"
    " ｜ (#08:22着)\n"
    "[乗車] 大手町 [200円]\n"
    " ｜ (08:27発 2番ホーム)\n"
    " ｜ 東西線\n"
    " ｜ 各駅停車 西船橋行き\n"
    " ｜ (08:31着 3番ホーム)\n"
    "[到着] 日本橋\n"
    "\n"
    "ベロラ 乗換案内\n";

// The text without its footer, whose link is a build setting.
std::string body(const std::string& text) {
  // Checks that the text really ends with the footer before cutting it off, so a test that
  // compares only the body still notices a missing or changed footer. Sizes are in bytes on both
  // sides, so the cut falls exactly where the footer begins.
  const std::string footer = VTRouteMessageBody::footer();
  EXPECT_GE(text.size(), footer.size());
  EXPECT_EQ(text.substr(text.size() - footer.size()), footer);
  return text.substr(0, text.size() - footer.size());
}

// The tests turn a route in JSON into text and compare it whole or by fragments. Besides the
// route, the text depends on two switches in the shared data manager, for IC card fares and for
// the commuter pass.
class RouteMessageBodyTest : public rm::ReminderTest {
 protected:
  // Both switches are shared and a test may leave them on, so they are turned off before each
  // test. The expected texts therefore start from ticket fares without a pass.
  void SetUp() override {
    rm::ReminderTest::SetUp();
    VTMyDataManager::sharedManager().setIsShowFareIc(false);
    VTMyDataManager::sharedManager().setCommuterSetting(false);
  }
  // Parsed again for each test, as the framework builds a new fixture every time. Tests that need
  // a changed route edit a clone.
  base::Value example = rm::json(kExampleRoute);
};

TEST_F(RouteMessageBodyTest, TheWorkedExampleLineByLine) {
  const std::string text = VTRouteMessageBody::make(example, std::string("もうすぐ着きます！"));
  // Compares the entire text, so a stray space or line feed anywhere fails the test.
  EXPECT_EQ(text, std::string(kExampleText) + build::kShortLink + "\n");
  // The footer: an empty line, the service and the link on lines of their own.
  EXPECT_EQ(VTRouteMessageBody::footer().rfind("\nベロラ 乗換案内\n", 0), 0u);
  EXPECT_EQ(VTRouteMessageBody::footer().back(), '\n');
  // The same route and switches give the same text.
  EXPECT_EQ(VTRouteMessageBody::make(example, std::string("もうすぐ着きます！")), text);
}

TEST_F(RouteMessageBodyTest, WithoutAFirstLineTheDateOpens) {
  const std::string text = VTRouteMessageBody::make(example, std::nullopt);
  // A match at position 0 shows that leaving out the first line also leaves out the empty line
  // that would follow it.
  EXPECT_EQ(text.rfind("2015/04/01\n08:00発 新宿\n", 0), 0u);
}

// The fare switch picks between the ticket and the IC entries, and the pass switch picks the
// commuter fares and the commuter charge list. The pass total is used and marked only when it is
// lower than the full fare: 200 against 400 is marked, 400 against 400 is not. The first leg shows
// 0 yen in both cases.
TEST_F(RouteMessageBodyTest, FareSwitchesChooseTheEntries) {
  struct Case {
    bool ic, commuter;
    std::string exceptFare;  // the route's total less the pass
    const char* total;
    const char* note;
    const char* firstLeg;
    const char* charges;
  };
  const Case cases[] = {
      {true, false, "200", "乗換1回 392円\n", "※ICカードを利用した運賃です\n", "[出発] 新宿 [196円]\n",
       " ｜ 中央線 [座席指定520円]\n"},
      // The pass counts: its fares, marked on the total only; the charges come
      // from the commuter list.
      {false, true, "200", "乗換1回 200円(定期券利用)\n", "※切符を利用した運賃です\n", "[出発] 新宿 [0円]\n",
       " ｜ 中央線 [グリーン1,240円]\n"},
      {true, true, "200", "乗換1回 196円(定期券利用)\n", "※ICカードを利用した運賃です\n", "[出発] 新宿 [0円]\n",
       " ｜ 中央線 [グリーン1,240円]\n"},
      // The pass makes nothing cheaper: full fare, no mark, commuter charges still.
      {false, true, "400", "乗換1回 400円\n", "※切符を利用した運賃です\n", "[出発] 新宿 [0円]\n",
       " ｜ 中央線 [グリーン1,240円]\n"},
  };
  for (const Case& c : cases) {
    VTMyDataManager::sharedManager().setIsShowFareIc(c.ic);
    VTMyDataManager::sharedManager().setCommuterSetting(c.commuter);
    base::Value route = example.clone();
    // Replaces only the ticket figure. The IC case with the pass still reads 196 from the example
    // itself, against a full IC fare of 392.
    route.set("exceptCommuterFare", base::Value::dictionary({{"~T", c.exceptFare}}));
    const std::string text = VTRouteMessageBody::make(route, std::nullopt);
    // Prints the whole text when one of the searches below fails, since a failed search alone
    // would not show what was written.
    SCOPED_TRACE(text);
    // The expected piece ends in a line feed right after the amount, so a total that wrongly
    // carried the pass mark would not match.
    EXPECT_NE(text.find(c.total), std::string::npos);
    EXPECT_NE(text.find(c.note), std::string::npos);
    EXPECT_NE(text.find(c.firstLeg), std::string::npos);
    EXPECT_NE(text.find(c.charges), std::string::npos);
  }
}

// Legs with the same groupId are one ride. Its inner stations are shown as "[直通]" without times:
// the 9:13 arrival and 9:14 departure at 品川 are left out, as are 9:30 and 9:31 at 横浜.
TEST_F(RouteMessageBodyTest, ThroughRunsKeepOnlyTheirOuterTimes) {
  // One train 東京 → 品川 → 横浜 → 大船 over three line names, then a walk.
  base::Value route = rm::json(R"({
    "departureTime": {"date": {"year": {"~T": "2025"}, "month": {"~T": "6"}, "day": {"~T": "2"}},
                      "time": {"hour": {"~T": "9"}, "min": {"~T": "5"}}},
    "arrivalTime": {"time": {"hour": {"~T": "10"}, "min": {"~T": "2"}}},
    "transfer": {"~T": "0"}, "fare": {"~T": "1010"},
    "lineList": {"line": [
      {"~A": {"groupId": "7"}, "lineName": {"~T": "東海道線"}, "basicFare": {"~T": "1010"},
       "stationFrom": {"stationName": {"~T": "東京"}, "time": {"hour": {"~T": "9"}, "min": {"~T": "5"}}},
       "stationTo": {"stationName": {"~T": "品川"}, "time": {"hour": {"~T": "9"}, "min": {"~T": "13"}}}},
      {"~A": {"groupId": "7"}, "lineName": {"~T": "横須賀線"}, "kind": {"~T": "快速"},
       "stationFrom": {"stationName": {"~T": "品川"}, "time": {"hour": {"~T": "9"}, "min": {"~T": "14"}}},
       "stationTo": {"stationName": {"~T": "横浜"}, "time": {"hour": {"~T": "9"}, "min": {"~T": "30"}}}},
      {"~A": {"groupId": "7"}, "lineName": {"~T": "横須賀線"}, "boundFor": {"~T": "逗子"},
       "stationFrom": {"stationName": {"~T": "横浜"}, "time": {"hour": {"~T": "9"}, "min": {"~T": "31"}}},
       "stationTo": {"stationName": {"~T": "大船"}, "platformName": {"~T": "5"},
                     "time": {"~A": {"type": "estimate"}, "hour": {"~T": "9"}, "min": {"~T": "55"}}}},
      {"lineName": {"~T": "徒歩"}, "railKind": {"~T": "徒歩"},
       "stationFrom": {"stationName": {"~T": "大船"}, "time": {"hour": {"~T": "9"}, "min": {"~T": "55"}}},
       "stationTo": {"stationName": {"~T": "鎌倉芸術館"}, "time": {"hour": {"~T": "10"}, "min": {"~T": "2"}}}}
    ]}
  })");
  // Kind and destination are independent: a kind alone leaves a trailing space, "快速 ", and a
  // destination alone stands without one. The arrival has no date of its own, and the heading
  // takes its date from the departure. Here the walk ends the route and opens with "[乗換]", unlike
  // the walk between two trains in the worked example.
  EXPECT_EQ(body(VTRouteMessageBody::make(route, std::nullopt)),
            "2025/06/02\n"
            "09:05発 東京\n"
            "10:02着 鎌倉芸術館\n"
            "乗換0回 1,010円\n"
            "※切符を利用した運賃です\n"
            "\n"
            "[出発] 東京 [1,010円]\n"
            " ｜ (09:05発)\n"
            " ｜ 東海道線\n"
            "[直通] 品川\n"
            " ｜ 横須賀線\n"
            " ｜ 快速 \n"
            "[直通] 横浜\n"
            " ｜ 横須賀線\n"
            " ｜ 逗子行き\n"
            " ｜ (#09:55着 5番ホーム)\n"
            "[乗換] 大船\n"
            " ｜ (09:55発)\n"
            " ｜ 徒歩\n"
            " ｜ (10:02着)\n"
            "[到着] 鎌倉芸術館\n");
}

TEST_F(RouteMessageBodyTest, OneLegAndNoLegs) {
  base::Value route = example.clone();
  // The higher index goes first. Removing index 1 first would shift the last leg down to 1 and
  // leave nothing at index 2.
  route.child("lineList").child("line").removeAt(2);
  route.child("lineList").child("line").removeAt(1);
  const std::string text = body(VTRouteMessageBody::make(route, std::nullopt));
  // A lone leg is both first and last, so its stations become "[出発]" and "[到着]" with no transfer
  // heading between them.
  EXPECT_NE(text.find("[出発] 新宿 [200円]\n ｜ (08:00発 7番ホーム)\n ｜ 中央線 [座席指定520円]\n ｜ 快速 東京行き\n"
                      " ｜ (08:14着 1番ホーム)\n[到着] 東京\n"),
            std::string::npos);

  // With no legs the station names in the heading are empty, while the times, the transfer count
  // and the fare remain because they are read from the route's own fields. Nothing is counted or
  // summed from the legs.
  route.set("lineList", base::Value::dictionary());
  EXPECT_EQ(body(VTRouteMessageBody::make(route, std::nullopt)),
            "2015/04/01\n08:00発 \n08:31着 \n乗換1回 400円\n※切符を利用した運賃です\n\n");
}

}  // namespace

namespace {

TEST_F(RouteMessageBodyTest, CalendarNotesLeaveOutMarksPlatformsKindsAndTheFooter) {
  // Uses the same route as the worked example, so the differences stand out: "(#08:22着)" becomes
  // "(08:22着)", and the "快速 東京行き" line and the platforms are gone. Fares, the chosen charge and
  // the times stay.
  EXPECT_EQ(VTRouteMessageBody::makeCalendarNotes(example),
            "2015/04/01\n08:00発 新宿\n08:31着 日本橋\n乗換1回 400円\n※切符を利用した運賃です\n\n"
            "[出発] 新宿 [200円]\n ｜ (08:00発)\n ｜ 中央線 [座席指定520円]\n ｜ (08:14着)\n"
            "[下車] 東京\n ｜ (08:14発)\n ｜ 徒歩\n ｜ (08:22着)\n"
            "[乗車] 大手町 [200円]\n ｜ (08:27発)\n ｜ 東西線\n ｜ (08:31着)\n[到着] 日本橋\n");
}

TEST_F(RouteMessageBodyTest, ACalendarEntryAcrossMidnightTakesEachEndsOwnDay) {
  const base::Value route = rm::json(R"({
    "departureTime": {"date": {"year": {"~T": "2025"}, "month": {"~T": "6"}, "day": {"~T": "2"}},
                      "time": {"hour": {"~T": "23"}, "min": {"~T": "50"}}},
    "arrivalTime": {"date": {"year": {"~T": "2025"}, "month": {"~T": "6"}, "day": {"~T": "3"}},
                    "time": {"hour": {"~T": "0"}, "min": {"~T": "20"}}}})");
  // Each end is converted from its own date, so 0:20 falls on June 3, thirty minutes after 23:50
  // on June 2. Taking the departure's day for both would put the arrival before the departure.
  EXPECT_EQ(*VTScheduleManager::makeDateForJSON(route["departureTime"]), rm::at(23, 50));
  // The third argument is the seconds and the fourth the day, which otherwise defaults to 2.
  EXPECT_EQ(*VTScheduleManager::makeDateForJSON(route["arrivalTime"]), rm::at(0, 20, 0, 3));
}

}  // namespace
