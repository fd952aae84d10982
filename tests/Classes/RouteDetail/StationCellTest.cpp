// Station rows: texts of the four styles, fares by the four-way key, the
// transfer and riding times, the boarding hand-over, the drawer's buttons and
// its opening and closing.
#include <gtest/gtest.h>

#include "Base/Json.h"
#include "Model/VTRouteDocument.h"
#include "RouteDetail/VTTransitStationCell.h"
#include "RouteDetailTestSupport.h"

namespace {

using namespace rd;

class Delegate final : public VTTransitStationCellDelegate {
 public:
  void stationCell(VTTransitStationCell& cell, bool opened) override {
    calls.push_back("opening " + std::to_string(opened) + " open " + std::to_string(cell.isFunctionViewOpened()));
  }
  void pushStationFunctionId(int functionId, VTTransitStationCell&) override {
    calls.push_back("function " + std::to_string(functionId));
  }
  void pushStationPrevNextKey(const std::string& key, bool isDeparture) override {
    calls.push_back(key + " " + std::to_string(isDeparture));
  }
  std::vector<std::string> calls;
};

class StationCellTest : public RouteDetailTest {
 protected:
  // 大宮 08:30 -(京浜東北線)- 田端 09:00 / 09:08 -(山手線)- 新宿 09:30.
  void SetUp() override {
    RouteDetailTest::SetUp();
    base::Value first = leg("1", "JR京浜東北線", point("大宮", "20052", "08:30"), point("田端", "20023", "09:00"));
    first.child("stationFrom").set("platformName", T("1"));
    first.child("stationTo").set("platformName", T("3"));
    first.set("basicFare", T("560"));
    first.set("basicFareIc", T("550"));
    first.set("exceptCommuterBasicFare", T("1180"));
    first.set("exceptCommuterBasicFareIc", T("1178"));
    first.set("extTimetableLink", base::Value::dictionary({{"~A", A({{"key", "12-20250602-0-3"}})}}));
    first.set("sectionPalette", T("00030001"));
    base::Value second = leg("2", "JR山手線", point("田端", "20023", "09:08"), point("新宿", "20015", "09:30"));
    second.child("stationFrom").set("platformName", T("4"));
    second.child("stationTo").set("platformName", T("14"));
    lines = base::Value::array();
    lines.append(std::move(first));
    lines.append(std::move(second));
  }
  std::vector<const base::Value*> legs() const { return VTRouteDocument::nodes(lines); }
  base::Value& line(std::size_t i) { return lines.child(i); }
  // A row configured as the route page does.
  std::shared_ptr<VTTransitStationCell> row(const char* style, std::size_t index) {
    auto cell = VTTransitStationCell::make(style);
    cell->setIsCommuter(commuter);
    cell->setLine(&line(index));
    if (index > 0 && (std::string(style) == VTTransitStationCell::kStyleTransfer ||
                      std::string(style) == VTTransitStationCell::kStyleRiding)) {
      cell->setPreLine(&line(index - 1));
    }
    cell->adjustTransferPosition(legs(), index);
    cell->setDelegate(&delegate);
    cell->setFunctionViewOpenAnimated(false, false);
    return cell;
  }
  static std::string timeText(const VTStationCellTimeLabel& l) { return l.visibleText(); }

  base::Value lines;
  bool commuter = false;
  Delegate delegate;
};

TEST_F(StationCellTest, DepartureTransferAndArrivalTexts) {
  line(0).child("stationFrom").child("time").set("~A", A({{"type", "estimate"}}));
  auto departure = row(VTTransitStationCell::kStyleDeparture, 0);
  EXPECT_EQ(departure->nameLabel()->text(), "大宮");
  EXPECT_EQ(timeText(*departure->depTimeLabel()), "#08:30発");
  EXPECT_EQ(departure->depHomeLabel()->text(), "1番ホーム");
  EXPECT_EQ(departure->fareLabel()->text(), "560");
  EXPECT_EQ(departure->arrTimeLabel(), nullptr);

  auto transfer = row(VTTransitStationCell::kStyleTransfer, 1);
  EXPECT_EQ(transfer->nameLabel()->text(), "田端");
  EXPECT_EQ(timeText(*transfer->arrTimeLabel()), "09:00着");
  EXPECT_EQ(transfer->arrHomeLabel()->text(), "3番ホーム");
  EXPECT_EQ(timeText(*transfer->depTimeLabel()), "09:08発");
  EXPECT_EQ(transfer->depHomeLabel()->text(), "4番ホーム");
  // The platform labels lie outside the row, which does not clip them.
  EXPECT_EQ(transfer->arrHomeLabel()->frame(), ui::Rect(3, -14, 64, 12));
  EXPECT_EQ(transfer->depHomeLabel()->frame(), ui::Rect(3, 62, 64, 12));
  EXPECT_FALSE(transfer->clipsToBounds());

  auto arrival = row(VTTransitStationCell::kStyleArrival, 1);
  EXPECT_EQ(arrival->nameLabel()->text(), "新宿");
  EXPECT_EQ(timeText(*arrival->arrTimeLabel()), "09:30着");
  EXPECT_EQ(arrival->arrHomeLabel()->text(), "14番ホーム");
  EXPECT_EQ(arrival->fareLabel()->text(), "");

  // Without a platform the label is empty; a reused row shows nothing of
  // what it showed before.
  line(0).child("stationFrom").remove("platformName");
  departure->setLine(&line(0));
  EXPECT_EQ(departure->depHomeLabel()->text(), "");
  EXPECT_EQ(timeText(*departure->depTimeLabel()), "#08:30発");
  line(0).child("stationFrom").child("time").remove("~A");
  departure->setLine(&line(0));
  EXPECT_EQ(timeText(*departure->depTimeLabel()), "08:30発");
}

TEST_F(StationCellTest, FareByTheFourWayKey) {
  struct Case {
    bool ic, commuter;
    const char* fare;
  } cases[] = {{false, false, "560"}, {true, false, "550"}, {false, true, "1,180"}, {true, true, "1,178"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ic) + std::to_string(c.commuter));
    settings().setIsShowFareIc(c.ic);
    commuter = c.commuter;
    EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->fareLabel()->text(), c.fare);
  }
  // A leg without the entry the key names shows no fare.
  commuter = false;
  settings().setIsShowFareIc(false);
  EXPECT_EQ(row(VTTransitStationCell::kStyleTransfer, 1)->fareLabel()->text(), "");
}

TEST_F(StationCellTest, TransferTimes) {
  struct Case {
    const char* name;
    const char* changeTime;  // JSON of changeTimeList, or nullptr
    const char* departure;   // of the second leg; the first arrives at 09:00
    const char* text;
  } cases[] = {
      {"moving and waiting", R"({"changeTime":[{"~A":{"type":"real"},"hour":{"~T":"0"},"min":{"~T":"5"}}]})", "09:08",
       "移動5分 + 待ち3分"},
      {"no change time", nullptr, "09:08", "乗換8分"},
      {"an hour of moving", R"({"changeTime":[{"~A":{"type":"real"},"hour":{"~T":"1"},"min":{"~T":"5"}}]})", "10:05",
       "移動1時間5分"},
      {"no real entry", R"({"changeTime":[{"~A":{"type":"plan"},"hour":{"~T":"0"},"min":{"~T":"5"}}]})", "10:01",
       "乗換1時間1分"},
      {"the same minute", nullptr, "09:00", ""},
      {"a departure before the arrival", nullptr, "08:58", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.changeTime) {
      line(1).set("changeTimeList", base::json::parse(c.changeTime));
    } else {
      line(1).remove("changeTimeList");
    }
    line(1).set("stationFrom", point("田端", "20023", c.departure));
    auto cell = row(VTTransitStationCell::kStyleTransfer, 1);
    EXPECT_EQ(cell->transferText(), c.text);
    // A one-line name moves up with a transfer text; without one it stays.
    EXPECT_EQ(cell->nameLabel()->frame().y(), *c.text ? 2 : 10);
    EXPECT_EQ(cell->transferLabel()->frame().y(), 40);
  }
  settings().setShowChangeAndSectionTime(false);
  EXPECT_EQ(row(VTTransitStationCell::kStyleTransfer, 1)->transferText(), "");
}

TEST_F(StationCellTest, TransferTextPlacementFollowsTheNamePattern) {
  line(1).set("stationFrom", point("羽田空港第1・第2ターミナル駅前停留所", "20121", "09:08"));
  auto cell = row(VTTransitStationCell::kStyleTransfer, 1);
  ASSERT_EQ(cell->nameLabel()->checkDrawPattern(), 3);
  EXPECT_EQ(cell->nameLabel()->frame().y(), 4);
  EXPECT_EQ(cell->transferLabel()->frame().y(), 46);
}

TEST_F(StationCellTest, RidingTimes) {
  struct Case {
    const char* name;
    const char* arrival;  // of the first leg (from 08:30)
    const char* text;
  } cases[] = {
      {"an hour", "09:30", "1時間"},
      {"an hour and a minute", "09:31", "1時間1分"},
      {"under a minute", "08:30", "0分"},
      {"minutes", "09:15", "45分"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    line(0).set("stationTo", point("田端", "20023", c.arrival));
    EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->sectionText(), c.text);
  }
}

TEST_F(StationCellTest, RidingTimeRunsThroughTheSameTrain) {
  // 新大阪 10:00 -(御堂筋線)- 江坂 10:08 -(北大阪急行線, the same train)- 千里中央 10:17.
  lines = base::Value::array();
  lines.append(leg("1", "Osaka Metro御堂筋線", point("新大阪", "20141", "10:00"), point("江坂", "20143", "10:08")));
  lines.append(leg("1", "北大阪急行線", point("江坂", "20143", "10:08"), point("千里中央", "20144", "10:17")));
  EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->sectionText(), "17分");
  // A walk between them ends the run.
  lines.insert(1, leg("1", "徒歩", point("江坂", "20143", "10:08"), point("江坂", "20143", "10:08"), "徒歩"));
  EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->sectionText(), "8分");
  // Legs from or to a place count no riding time, nor legs whose two times
  // are both estimated.
  line(0).child("stationFrom").child("~A").set("code", "10900");
  EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->sectionText(), "");
  line(0).child("stationFrom").child("~A").set("code", "20141");
  line(0).child("stationFrom").child("time").set("~A", A({{"type", "estimate"}}));
  line(0).child("stationTo").child("time").set("~A", A({{"type", "estimate"}}));
  EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->sectionText(), "");
}

TEST_F(StationCellTest, BoardingHandOver) {
  // 東京 -(A)- 品川 -(B, the same train)- 横浜 -(walk)- ..., boarding data on B.
  lines = base::Value::array();
  lines.append(leg("1", "JR上野東京ライン", point("東京", "20001", "09:00"), point("品川", "20007", "09:08")));
  lines.append(leg("1", "JR東海道線", point("品川", "20007", "09:08"), point("横浜", "20130", "09:25")));
  lines.append(leg("2", "徒歩", point("横浜", "20130", "09:25"), point("みなとみらい", "20131", "09:35"), "徒歩"));
  line(1).set("transferPositionInfo", base::json::parse(R"({"trainFormationInfo":[{"numberOfCarInfo":{"~T":"15"}}]})"));
  auto departure = row(VTTransitStationCell::kStyleDeparture, 0);
  EXPECT_TRUE(departure->functionButton(VTTransitStationCell::kBoardingTag)->isEnabled());
  const base::Value& handOver = departure->transferPositionInfoLine();
  EXPECT_EQ(handOver["status"].string(), "walk");
  EXPECT_EQ(handOver["nextStation"].string(), "みなとみらい");
  EXPECT_EQ(handOver["nextLine"].string(), "徒歩");
  EXPECT_EQ(VTRouteDocument::text(handOver["lineName"]), "JR東海道線");  // a copy of the later leg
  EXPECT_TRUE(handOver["transferPositionInfo"].isPresent());

  // A leg with its own data hands over only what follows it.
  auto riding = row(VTTransitStationCell::kStyleTransfer, 1);
  EXPECT_EQ(riding->transferPositionInfoLine().keys(), (std::vector<std::string>{"status", "nextStation", "nextLine"}));
  // The last leg: "arrival".
  lines.removeAt(2);
  EXPECT_EQ(row(VTTransitStationCell::kStyleDeparture, 0)->transferPositionInfoLine()["status"].string(), "arrival");
  // The arrival row never offers the boarding position.
  EXPECT_FALSE(row(VTTransitStationCell::kStyleArrival, 1)->functionButton(VTTransitStationCell::kBoardingTag)->isEnabled());
  // Another train in between ends the look-ahead.
  line(1).child("~A").set("groupId", "9");
  EXPECT_FALSE(row(VTTransitStationCell::kStyleDeparture, 0)->functionButton(VTTransitStationCell::kBoardingTag)->isEnabled());
}

TEST_F(StationCellTest, DrawerButtonsEnabledByTheStation) {
  auto departure = row(VTTransitStationCell::kStyleDeparture, 0);
  auto enabled = [](const VTTransitStationCell& c) {
    std::string s;
    for (int tag = 1; tag <= 5; ++tag) s += c.functionButton(tag)->isEnabled() ? "1" : "0";
    return s + (c.functionButton(0)->isEnabled() ? "1" : "0");
  };
  // Timetable (link key), boarding (no data), exit map (coordinate), search
  // again, report (a station), close.
  EXPECT_EQ(enabled(*departure), "101111");
  auto arrival = row(VTTransitStationCell::kStyleArrival, 1);
  EXPECT_EQ(enabled(*arrival), "001111");
  // A walk from a place: no report; a station without a position: no map.
  line(0).child("stationFrom").child("~A").set("code", "10900");
  line(0).child("stationFrom").remove("coordinate");
  line(0).remove("extTimetableLink");
  EXPECT_EQ(enabled(*row(VTTransitStationCell::kStyleDeparture, 0)), "000101");
  // The arrival row asks for the return trip with its own images.
  EXPECT_EQ(arrival->functionButton(4)->backgroundImageForState(ui::ControlStateNormal)->name(), "btn_a_77_1.png");
  EXPECT_EQ(departure->functionButton(4)->backgroundImageForState(ui::ControlStateNormal)->name(), "btn_a_76_1.png");
}

TEST_F(StationCellTest, DrawerOpensAfterAskingAndClosesSilently) {
  auto cell = row(VTTransitStationCell::kStyleDeparture, 0);
  window->addSubview(cell);
  cell->pushStationInfo();
  // The page hears of it before the drawer opens.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"opening 1 open 0"}));
  EXPECT_TRUE(cell->isFunctionViewOpened());
  EXPECT_EQ(cell->infoView()->frame().x(), -320);
  EXPECT_EQ(cell->functionView()->frame().x(), 0);
  EXPECT_NE(cell->functionView()->presentationFrame().x(), 0);  // still sliding
  advance(0.2);
  EXPECT_EQ(cell->functionView()->presentationFrame().x(), 0);

  cell->functionButton(VTTransitStationCell::kExitMapTag)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  cell->functionButton(0)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);  // close
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"opening 1 open 0", "function 2"}));
  EXPECT_FALSE(cell->isFunctionViewOpened());
  EXPECT_EQ(cell->infoView()->frame().x(), 0);
  EXPECT_EQ(cell->functionView()->frame().x(), 320);

  // Configured again, a row starts closed at once.
  cell->pushStationInfo();
  cell->setFunctionViewOpenAnimated(false, false);
  EXPECT_EQ(cell->infoView()->presentationFrame().x(), 0);

  // The time buttons ask for the previous or next train.
  auto arrival = row(VTTransitStationCell::kStyleArrival, 1);
  base::downcast<ui::Button>(*arrival->infoView()->viewWithTag(VTTransitStationCell::kArrivalTimeTag))
      .sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  base::downcast<ui::Button>(*cell->infoView()->viewWithTag(VTTransitStationCell::kDepartureTimeTag))
      .sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(delegate.calls.back(), "KEY 1");
  EXPECT_EQ(delegate.calls[delegate.calls.size() - 2], "KEY 0");
}

TEST_F(StationCellTest, RidingRowHalvesOfTheBar) {
  line(1).child("~A").set("groupId", "1");
  auto riding = row(VTTransitStationCell::kStyleRiding, 1);
  EXPECT_EQ(riding->nameLabel()->text(), "  田端");
  EXPECT_EQ(riding->depLineColor(), ui::Color::fromRGB255(0x00, 0xB2, 0xE5));  // palette 0003
  EXPECT_EQ(riding->arrLineColor(), ui::Color::gray());                      // no palette
  EXPECT_EQ(riding->frame().height(), VTTransitStationCell::kRidingHeight);
  // A palette the database does not know leaves its half without colour.
  line(1).set("sectionPalette", T("9999"));
  riding->setLine(&line(1));
  EXPECT_EQ(riding->arrLineColor(), ui::Color::clear());
  EXPECT_EQ(riding->functionButton(1), nullptr);
}

}  // namespace
