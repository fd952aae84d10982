// The route timeline's geometry: the time axis, the jump to a route, the
// label offsets, joined legs and their frames, the summary panel's
// transfers and fares, the tiles a column draws, and the strips under zoom.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Base/Calendar.h"
#include "Base/RunLoop.h"
#include "Model/VTMyDataManager.h"
#include "Model/VTSQLiteManager.h"
#include "RouteDocs.h"
#include "RouteSearch/VTRouteListButton.h"
#include "RouteSearch/VTRouteListHeaderView.h"
#include "RouteSearch/VTRouteListIndexView.h"
#include "RouteSearch/VTRouteListInfoView.h"
#include "RouteSearch/VTRouteListTimeView.h"
#include "RouteSearch/VTTransitRouteListViewController.h"
#include "UI/TextMetrics.h"
#include "UI/TiledDrawing.h"

namespace {

using namespace routedocs;

class Timeline : public ::testing::Test {
 protected:
  void SetUp() override {
    base::useVirtualClock(base::calendar::dateFrom(2025, 6, 2, 7, 0));
    // Text sizes come from fixed metrics, so that the label positions below do not depend on the
    // machine's fonts.
    ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>());
    VTSQLiteManager::formatDataBase();
  }
  // The main run loop is shared by the tests, so what one leaves in it must not reach the next.
  void TearDown() override { base::RunLoop::main().reset(); }

  // Sets the current route and the alternatives before the result, so that they are in place when
  // it arrives. subs holds one entry per group; left out, it becomes all zeros, which shows the
  // main route of each.
  std::shared_ptr<VTTransitRouteListViewController> open(const base::Value& doc, std::int64_t current = 0,
                                                         std::vector<std::int64_t> subs = {}) {
    auto list = std::make_shared<VTTransitRouteListViewController>();
    list->setCurrentRouteId(current);
    if (subs.empty()) subs.resize(VTTrainDocManager::routeListForResult(doc).size(), 0);
    list->setSubRouteIds(subs);
    list->setResult(doc);
    return list;
  }
  static base::Date at(int hour, int minute, int day = 2) { return base::calendar::dateFrom(2025, 6, day, hour, minute); }
  // Lets a second of virtual time pass before reading the offset, so that a scroll still under way
  // after moveRouteId() has come to its end.
  static ui::Point finishScroll(ui::ScrollView& s) {
    base::RunLoop::main().advance(1);
    return s.contentOffset();
  }
};

// Both ends lie on ten-minute marks. The start is rounded down, 07:43 to 07:40; the end is rounded
// down and moved on by ten, 09:18 to 09:20 here and 08:50 to 09:00 in the zoom test. The 100
// minutes make 1000 points, so one minute is 10 points.
TEST_F(Timeline, TheAxisRunsFromTheFirstDepartureToTenMinutesAfterTheLastArrival) {
  auto list = open(document({simple(7, 43, 8, 51, 0), simple(8, 5, 9, 18, 1)}));
  EXPECT_EQ(list->sDate(), at(7, 40));
  EXPECT_EQ(list->eDate(), at(9, 20));
  EXPECT_DOUBLE_EQ(list->timeHeight(), 1000);
  // Alternatives count for the axis too.
  Route late = simple(9, 30, 10, 5, 0);
  // "sub" makes the route an alternative within group 0, so there is still one group, though the
  // axis now ends at 10:10 for it.
  late.position = "sub";
  list = open(document({simple(7, 43, 8, 51, 0), late}));
  EXPECT_EQ(list->eDate(), at(10, 10));
  EXPECT_EQ(list->routeLists().size(), 1u);
  // Across midnight the day counts.
  Route overnight = simple(23, 58, 0, 31, 1);
  // Without the day, the 00:31 arrival would lie before its 23:58 departure. With it the axis runs
  // for 50 minutes, from 23:50 to 00:40.
  overnight.legs[0].arriveDay = 3;
  list = open(document({simple(23, 52, 23, 59, 0), overnight}));
  EXPECT_EQ(list->sDate(), at(23, 50));
  EXPECT_EQ(list->eDate(), at(0, 40, 3));
}

// Columns are 100 points wide, so six make 600, but a lone group gets a content view of 290, while
// its scroll content stays at 100.
TEST_F(Timeline, SizesForOneAndForManyGroups) {
  auto one = open(document({simple(8, 0, 8, 30)}));
  EXPECT_DOUBLE_EQ(one->mainContentView()->frame().width(), 290);
  EXPECT_DOUBLE_EQ(one->mainContentView()->frame().height(), one->timeHeight() + 2);
  EXPECT_EQ(one->timeLineScrollView()->contentSize(), ui::Size(100, one->timeHeight()));
  // The hour strip is 90 points taller than the chart, a surplus that stays the same when the
  // chart is zoomed.
  EXPECT_EQ(one->timeIndexView()->frame(), ui::Rect(0, 0, 50, one->timeHeight() + 90));
  EXPECT_EQ(one->headerContentView()->frame(), ui::Rect(0, 0, 100, 30));
  std::vector<Route> routes;
  for (int i = 0; i < 6; ++i) routes.push_back(simple(8, 5 * i, 8, 30 + 5 * i, i));
  auto six = open(document(routes));
  EXPECT_DOUBLE_EQ(six->mainContentView()->frame().width(), 600);
  EXPECT_EQ(six->headerScrollView()->contentSize(), ui::Size(600, 0));
  ASSERT_EQ(six->routeButtons().size(), 6u);
  // Each column stands 4 points into its own 100-point column.
  EXPECT_DOUBLE_EQ(six->routeButtons()[3]->frame().x(), 304);
  EXPECT_EQ(six->routeButtons()[3]->tag(), 4);
}

// The wanted x is the left edge of the column before, so column 2, at 200, asks for 100. Then the
// limits apply: column 0 would ask for -100 and gets -50, column 5 would ask for 400 and gets 600
// - 320 = 280.
TEST_F(Timeline, MovingToARouteBringsItsColumnSecondFromTheLeftAndItsDepartureToTheTop) {
  std::vector<Route> routes;
  // Departures an hour apart make a chart taller than the screen.
  for (int i = 0; i < 6; ++i) routes.push_back(simple(6 + i, 0, 6 + i, 40, i));
  auto list = open(document(routes));
  ui::ScrollView& chart = *list->timeLineScrollView();
  const double visible = chart.bounds().height();
  ASSERT_GT(list->timeHeight(), visible);
  list->moveRouteId(0);
  EXPECT_EQ(finishScroll(chart), ui::Point(-50, -30));
  list->moveRouteId(2);
  // Column 2 second from the left; its 08:00 departure 120 minutes down the axis.
  EXPECT_EQ(finishScroll(chart), ui::Point(100, 1200 - 30));
  list->moveRouteId(5);
  // The last of many stops at the chart's right and bottom ends.
  EXPECT_EQ(finishScroll(chart), ui::Point(600 - 320, list->timeHeight() - visible - 30));
  // The strips follow the chart.
  EXPECT_EQ(list->headerScrollView()->contentOffset(), ui::Point(280, 0));
  EXPECT_EQ(list->infoScrollView()->contentOffset(), ui::Point(280, 0));
  // The hour strip's offset is the chart's plus 30, because the chart rests at -30 when the strip
  // rests at 0.
  EXPECT_EQ(list->timeScrollView()->contentOffset(), ui::Point(0, list->timeHeight() - visible));
  // A chart shorter than the screen opens at the top.
  auto small = open(document({simple(8, 0, 8, 20, 0), simple(8, 10, 8, 30, 1)}));
  small->moveRouteId(1);
  EXPECT_EQ(finishScroll(*small->timeLineScrollView()), ui::Point(-50, -30));
}

TEST_F(Timeline, TheStripsScrollTheChartAndTheChartScrollsTheStrips) {
  std::vector<Route> routes;
  for (int i = 0; i < 6; ++i) routes.push_back(simple(6 + i, 0, 6 + i, 40, i));
  auto list = open(document(routes));
  list->headerScrollView()->setContentOffset(ui::Point(150, 0));
  EXPECT_EQ(list->timeLineScrollView()->contentOffset().x, 150);
  // One move of the chart drives both strips: y goes to the hour strip as 400 + 30 = 430, and x to
  // the number strip unchanged.
  list->timeLineScrollView()->setContentOffset(ui::Point(10, 400));
  EXPECT_EQ(list->timeScrollView()->contentOffset(), ui::Point(0, 430));
  EXPECT_EQ(list->headerScrollView()->contentOffset(), ui::Point(10, 0));
}

// Offsets of -10 and 0 put the labels just outside the bar. In mode 0, gaps of 0, 60 and 120
// seconds bring the two station names onto one spot: at 120 the bars are 20 points apart, and 5
// below the upper one is 15 above the lower one. In mode 1 the offset of -5 still holds at 120
// seconds and is gone at 121.
TEST_F(Timeline, LabelOffsetsByModeAndGap) {
  Route r = simple(8, 0, 8, 30);
  const base::Value doc = document({r});
  VTRouteListButton column(*VTTrainDocManager::routeListForResult(doc)[0][0], at(8, 0));
  struct Case {
    int mode;
    std::optional<double> gap;  // seconds; none = no neighbour
    double departure, arrival;
  } cases[] = {
      {0, std::nullopt, -10, 0}, {1, std::nullopt, -10, 0}, {0, 0, -5, -5},   {0, 60, -10, 0}, {0, 120, -15, 5},
      {0, 180, -10, 0},          {0, 30, -10, 0},           {1, 0, -5, -5},   {1, 120, -5, -5}, {1, 121, -10, 0},
      {1, 600, -10, 0},
  };
  for (const Case& c : cases) {
    column.setMode(c.mode);
    const base::Date arrival = at(8, 30);
    std::optional<base::Date> next, previousArrival;
    // The same gap is laid on both sides of 08:30, so one row tests the leg before and the leg
    // after. Without a gap both dates stay empty, as at the ends of a route.
    if (c.gap) {
      next = arrival.addingSeconds(*c.gap);
      previousArrival = arrival.addingSeconds(-*c.gap);
    }
    EXPECT_EQ(column.topPositionDepDate(arrival, previousArrival), c.departure) << c.mode << " " << c.gap.value_or(-1);
    EXPECT_EQ(column.topPositionArrDate(arrival, next), c.arrival) << c.mode << " " << c.gap.value_or(-1);
  }
}

// The texts a column draws, with their tops.
std::vector<std::pair<std::string, double>> texts(VTRouteListButton& column) {
  // Goes through all tiles, so a text drawn in two of them would be listed twice. The columns it
  // is used on are 320 points high and fit in one.
  std::vector<std::pair<std::string, double>> out;
  for (auto& tile : ui::drawTiles(column, column.bounds())) {
    for (const auto& t : tile.context.texts()) out.push_back({t.text, t.rect.y()});
  }
  return out;
}

// The column starts 10 points above the axis and is 20 taller than the bar, which leaves 10 at
// each end for a label. The 30-minute bar therefore runs from 10 to 310 inside the column, and the
// line name, centred at 160, starts at 155.
TEST_F(Timeline, OneLegHasItsLabelsJustOutsideItsBarAndNoFrame) {
  const base::Value doc = document({simple(8, 0, 8, 30)});
  VTRouteListButton column(*VTTrainDocManager::routeListForResult(doc)[0][0], at(8, 0));
  EXPECT_EQ(column.frame(), ui::Rect(4, -10, 92, 320));
  EXPECT_TRUE(column.groupFrames().empty());
  ASSERT_EQ(column.legs().size(), 1u);
  const auto& leg = column.legs()[0];
  EXPECT_EQ(leg.top, 10);
  EXPECT_EQ(leg.height, 300);
  EXPECT_EQ(leg.departure->y, 0);
  EXPECT_EQ(leg.arrival->y, 310);
  EXPECT_EQ(texts(column), (std::vector<std::pair<std::string, double>>{{"JR山手線内回り", 155}, {"東京", 0}, {"新宿", 310}}));
  column.setMode(1);
  EXPECT_EQ(texts(column), (std::vector<std::pair<std::string, double>>{{"JR山手線内回り", 155}, {"08:00", 0}, {"08:30", 310}}));
}

// Neighbouring legs with the same group id, 7 and then 9, share a frame that is set in by 2
// points. The first pair runs from 08:00 to 08:24, which is 10 to 250 in the column, so its frame
// starts at 12 and is 240 - 4 = 236 high.
TEST_F(Timeline, LegsOfOneTrainAreFramedAndJoinedWithoutLabelsBetween) {
  Route through;
  through.legs = {{"新宿", "東京", 8, 0, 8, 14, "7", "中央線快速"},
                  {"東京", "品川", 8, 16, 8, 24, "7", "JR東海道線"},
                  {"品川", "横浜", 8, 30, 8, 47, "9", "京急本線"},
                  {"横浜", "上大岡", 8, 47, 8, 58, "9", "京急本線"}};
  const base::Value doc = document({through});
  VTRouteListButton column(*VTTrainDocManager::routeListForResult(doc)[0][0], at(8, 0));
  // Two frames, one around each pair (A, A, B, B).
  EXPECT_EQ(column.groupFrames(), (std::vector<ui::Rect>{ui::Rect(2, 12, 88, 236), ui::Rect(2, 312, 88, 276)}));
  // The first leg arrives at 08:14, which would end its bar at 150. Being joined, it is drawn on
  // to 170, where the 08:16 leg starts.
  const auto& legs = column.legs();
  // The first bar reaches down to the second bar's top.
  EXPECT_EQ(legs[0].bottom(), legs[1].top);
  EXPECT_FALSE(legs[0].arrival);
  EXPECT_FALSE(legs[1].departure);
  // Stops the test here if a label is missing, because the lines below read through both.
  ASSERT_TRUE(legs[1].arrival && legs[2].departure);
  // A change of six minutes at 品川: each label just outside its bar.
  EXPECT_EQ(legs[1].arrival->y, legs[1].bottom());
  EXPECT_EQ(legs[2].departure->y, legs[2].top - 10);
  // A single leg without its own group id equals no other leg.
  Route plain = through;
  for (auto& l : plain.legs) l.group = "";
  const base::Value plainDoc = document({plain});
  VTRouteListButton loose(*VTTrainDocManager::routeListForResult(plainDoc)[0][0], at(8, 0));
  EXPECT_TRUE(loose.groupFrames().empty());
}

TEST_F(Timeline, AChangeOfNoMinutesPutsBothStationLabelsOnTheSameSpot) {
  Route r;
  r.legs = {{"東京", "神田", 8, 0, 8, 2, "1"}, {"神田", "御茶ノ水", 8, 2, 8, 6, "2", "中央線快速"}};
  const base::Value doc = document({r});
  VTRouteListButton column(*VTTrainDocManager::routeListForResult(doc)[0][0], at(8, 0));
  const auto& legs = column.legs();
  // Both labels come to 25: the first bar ends and the second begins at 30, two minutes below the
  // top at 10, and each label is moved up by 5.
  EXPECT_EQ(legs[0].arrival->y, legs[0].bottom() - 5);
  EXPECT_EQ(legs[1].departure->y, legs[1].top - 5);
  EXPECT_EQ(legs[0].arrival->y, legs[1].departure->y);
}

// The colour is looked up by the first four characters of the line code, "0001" of "0001abcd".
// "9999" gets no entry, which is why the map holds one colour for two legs.
TEST_F(Timeline, BarsAreColouredFromTheDatabaseOrOutlinedWhite) {
  Route r;
  r.legs = {{"東京", "神田", 8, 0, 8, 10, "1", "JR山手線内回り", "JR", "0001abcd"},
            {"神田", "新宿", 8, 15, 8, 30, "2", "不明線", "私鉄", "9999zzzz"}};
  auto list = open(document({r}));
  ASSERT_EQ(list->lineColors().size(), 1u);
  EXPECT_EQ(list->lineColors().at("0001"), ui::Color::fromRGB255(0x80, 0xC2, 0x41, 0.7));
  VTRouteListButton& column = *list->routeButtons()[0];
  std::vector<ui::Color> nameColours;
  for (auto& tile : ui::drawTiles(column, column.bounds())) {
    for (const auto& t : tile.context.texts()) {
      if (t.text == "JR山手線内回り" || t.text == "不明線") nameColours.push_back(t.style.color);
    }
  }
  EXPECT_EQ(nameColours, (std::vector<ui::Color>{ui::Color::white(), ui::Color::white(0.2)}));
}

// A column taller than a tile: each tile draws the legs in its band (from
// 15 points above it to its bottom) and no others.
TEST_F(Timeline, AColumnTileDrawsOnlyTheLegsInItsBand) {
  Route r;
  // Twelve legs of 20 minutes (200 points) each, one after the other.
  for (int i = 0; i < 12; ++i) {
    // Minutes since midnight, split into hour and minute below so that a leg can reach the next
    // hour: leg 2 runs from 08:40 to 09:00.
    const int start = 8 * 60 + 20 * i;
    r.legs.push_back({"S" + std::to_string(i), "S" + std::to_string(i + 1), start / 60, start % 60, (start + 20) / 60,
                      (start + 20) % 60, std::to_string(i), "L" + std::to_string(i)});
  }
  const base::Value doc = document({r});
  VTRouteListButton column(*VTTrainDocManager::routeListForResult(doc)[0][0], at(8, 0));
  // Twelve bars of 200 points plus 10 at each end. The tile checks below rest on this height.
  ASSERT_DOUBLE_EQ(column.bounds().height(), 2420);
  const auto tiles = ui::drawTiles(column, column.bounds());
  ASSERT_EQ(tiles.size(), 2u);
  auto names = [](const ui::TileDrawing& tile) {
    std::vector<std::string> out;
    for (const auto& t : tile.context.texts()) {
      if (t.text[0] == 'L') out.push_back(t.text);
    }
    return out;
  };
  // Leg i spans 10 + 200 i to 210 + 200 i. The second tile starts at 1280:
  // its band from 1265 takes leg 6 (1210-1410) on.
  EXPECT_EQ(names(tiles[0]), (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4", "L5", "L6"}));
  // L6 is in both lists because its bar crosses the tile edge at 1280. Leg 5 ends at 1210, above
  // the band, and is left out.
  EXPECT_EQ(names(tiles[1]), (std::vector<std::string>{"L6", "L7", "L8", "L9", "L10", "L11"}));
  // The background is drawn whole on every pass.
  for (const auto& tile : tiles) EXPECT_EQ(tile.context.count("addArcToPoint 0 2420"), 0) << "no stray path";
}

// In these rows a leg of kind 徒歩 or 移動 that touches code 10900 or 10901 takes one off the
// document's transfer count, so the second row gives 2 - 2 = 0. The result does not drop below
// zero: the first row has one such walk and a transfer of 0.
TEST_F(Timeline, SummaryTransfersLeaveOutWalksAtPlaceEnds) {
  struct Case {
    const char* name;
    std::vector<Leg> legs;
    int transfer;
    std::int64_t expected;
  } cases[] = {
      {"one walk from a place, transfer 0",
       {{"地点", "東京", 8, 0, 8, 10, "1", "徒歩", "徒歩", "", "10900", "20001"}}, 0, 0},
      {"place to place: walk, train, walk",
       {{"地点", "東京", 8, 0, 8, 10, "1", "徒歩", "徒歩", "", "10900", "20001"},
        {"東京", "新宿", 8, 12, 8, 26, "2"},
        {"新宿", "地点", 8, 26, 8, 36, "3", "徒歩", "移動", "", "20015", "10901"}},
       2, 0},
      {"a walk between stations counts", {{"東京", "有楽町", 8, 0, 8, 8, "1", "徒歩", "徒歩", "", "20001", "20002"},
                                           {"有楽町", "新宿", 8, 10, 8, 30, "2"}}, 1, 1},
      {"a train from a place is no walk", {{"地点", "新宿", 8, 0, 8, 30, "1", "バス", "バス", "", "10900", "20015"}},
       1, 1},
  };
  for (const Case& c : cases) {
    Route r;
    r.legs = c.legs;
    r.transfer = c.transfer;
    const base::Value doc = document({r});
    EXPECT_EQ(VTRouteListInfoView::transfersOfRoute(*VTTrainDocManager::routeListForResult(doc)[0][0]), c.expected)
        << c.name;
  }
}

// The two flags stand for the commuter pass and the IC fare, in that order. With both, 115 is
// shown; without the pass, 196; with the pass but no IC, 120. The mark follows the reduced fare,
// not the flag alone, as the equal fares of 200 show.
TEST_F(Timeline, SummaryFaresWithTheCommuterPassAndTheTimeText) {
  Route r = simple(8, 0, 9, 25);
  r.fare = "200";
  r.fareIc = "196";
  r.exceptCommuterFare = "120";
  r.exceptCommuterFareIc = "115";
  const base::Value doc = document({r});
  const base::Value& route = *VTTrainDocManager::routeListForResult(doc)[0][0];
  auto s = VTRouteListInfoView::summaryOfRoute(route, true, true);
  EXPECT_EQ(s.fare, "115 円");
  EXPECT_TRUE(s.commuter);
  EXPECT_EQ(s.time, "1時間25分");
  s = VTRouteListInfoView::summaryOfRoute(route, false, true);
  EXPECT_EQ(s.fare, "196 円");
  EXPECT_FALSE(s.commuter);
  EXPECT_EQ(VTRouteListInfoView::summaryOfRoute(route, true, false).fare, "120 円");
  // A fare outside the pass that is not lower: the plain fare, no mark.
  r.exceptCommuterFare = "200";
  const base::Value same = document({r});
  EXPECT_FALSE(VTRouteListInfoView::summaryOfRoute(*VTTrainDocManager::routeListForResult(same)[0][0], true, false)
                   .commuter);
  const base::Value shortTrip = document({simple(8, 0, 8, 45)});
  EXPECT_EQ(VTRouteListInfoView::summaryOfRoute(*VTTrainDocManager::routeListForResult(shortTrip)[0][0], false, false)
                .time,
            "45分");
  // The panel draws the mark right after the fare.
  VTMyDataManager::sharedManager().setCommuterSetting(true);
  auto list = open(document({r, simple(8, 0, 8, 45, 1)}));
  EXPECT_EQ(list->infoContentView()->summaries().size(), 2u);
  // The switch lives in the shared manager, so it is turned off again before another test reads
  // it.
  VTMyDataManager::sharedManager().setCommuterSetting(false);
}

TEST_F(Timeline, TheSummaryPanelDrawsTheCardsAroundTheAreaAskedFor) {
  std::vector<Route> routes;
  for (int i = 0; i < 12; ++i) routes.push_back(simple(8, i, 8, 30 + i, i));
  auto list = open(document(routes));
  VTRouteListInfoView& panel = *list->infoContentView();
  // The columns whose card texts were drawn for an area of the panel.
  auto columns = [&panel](const ui::Rect& area) {
    // A set, since a card draws several texts and its column should count once. Dividing a text's
    // x by the column width of 100 gives the column.
    std::set<int> out;
    for (auto& tile : ui::drawTiles(panel, area)) {
      for (const auto& t : tile.context.texts()) out.insert(static_cast<int>(t.rect.x() / 100));
    }
    return out;
  };
  std::set<int> all;
  for (int i = 0; i < 12; ++i) all.insert(i);
  EXPECT_EQ(columns(panel.bounds()), all);
  // Columns 4 to 6 meet the area; column 3 comes too, for its commuter mark
  // that may reach past its card.
  EXPECT_EQ(columns(ui::Rect(450, 0, 200, 75)), (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(columns(ui::Rect(0, 0, 50, 75)), (std::set<int>{0}));
  EXPECT_EQ(columns(ui::Rect(1150, 0, 50, 75)), (std::set<int>{10, 11}));
}

TEST_F(Timeline, ZoomWidensTheNumbersAndGrowsTheHourStrip) {
  std::vector<Route> routes;
  for (int i = 0; i < 3; ++i) routes.push_back(simple(8, 10 * i, 8, 30 + 10 * i, i));
  auto list = open(document(routes));
  const double height = list->timeHeight();
  ASSERT_EQ(height, 600);
  list->timeLineScrollView()->setZoomScale(1.5);
  EXPECT_EQ(list->headerContentView()->frame().width(), 450);
  EXPECT_EQ(list->headerScrollView()->contentSize(), ui::Size(450, 0));
  std::vector<double> widths;
  for (const auto& b : list->headerContentView()->subviews()) widths.push_back(b->frame().width());
  EXPECT_EQ(widths, (std::vector<double>{150, 150, 150}));
  EXPECT_EQ(list->headerContentView()->subviews()[2]->frame().x(), 300);
  EXPECT_EQ(list->infoScrollView()->zoomScale(), 1.5);
  // The hour strip reaches as far as the zoomed chart.
  EXPECT_EQ(list->timeIndexView()->frame().height(), 1.5 * height + 90);
  EXPECT_EQ(list->timeScrollView()->contentSize().height, 1.5 * height + 90);
  std::vector<std::string> hours;
  for (auto& tile : ui::drawTiles(*list->timeIndexView(), list->timeIndexView()->bounds())) {
    // Tops are cut to whole points. Ten minutes take 100 points, 150 at this zoom. A label with
    // minutes sits 23 below its mark and a bare hour 20, so 08:10 is at 150 + 23 = 173 and 09 at
    // 900 + 20 = 920.
    for (const auto& t : tile.context.texts()) hours.push_back(t.text + "@" + std::to_string(int(t.rect.y())));
  }
  // 08:00 .. 09:00 in ten-minute marks, 150 points apart, down to the chart's end.
  EXPECT_EQ(hours, (std::vector<std::string>{"08@20", "08:10@173", "08:20@323", "08:30@473", "08:40@623", "08:50@773",
                                             "09@920"}));
  list->timeLineScrollView()->setZoomScale(0.5);
  EXPECT_EQ(list->timeIndexView()->frame().height(), 0.5 * height + 90);
}

// Full hours stay opaque at zoom 0.5, half hours drop to 0.5 and the other marks to 0.25. The
// second start time, 08:20, brings 08:30 among the labels compared. Above zoom 1 the opacity stays
// at 1.
TEST_F(Timeline, HourLabelsFadeBelowZoomOne) {
  VTRouteListIndexView strip(ui::Rect(0, 0, 50, 1000));
  strip.setSDate(at(7, 40));
  auto alphas = [&](double zoom) {
    strip.setZoomScale(zoom);
    std::vector<std::pair<std::string, double>> out;
    for (auto& tile : ui::drawTiles(strip, strip.bounds())) {
      for (const auto& t : tile.context.texts()) out.push_back({t.text, t.style.color.a});
    }
    // Needs at least four labels, or the range would run past the end. The strip is 1000 points
    // tall and the marks are at most 150 apart, at zoom 1.5, so there are enough.
    return std::vector<std::pair<std::string, double>>(out.begin(), out.begin() + 4);
  };
  EXPECT_EQ(alphas(1), (std::vector<std::pair<std::string, double>>{{"07:40", 1}, {"07:50", 1}, {"08", 1}, {"08:10", 1}}));
  EXPECT_EQ(alphas(0.5),
            (std::vector<std::pair<std::string, double>>{{"07:40", 0.25}, {"07:50", 0.25}, {"08", 1}, {"08:10", 0.25}}));
  strip.setSDate(at(8, 20));
  EXPECT_EQ(alphas(0.5),
            (std::vector<std::pair<std::string, double>>{{"08:20", 0.25}, {"08:30", 0.5}, {"08:40", 0.25}, {"08:50", 0.25}}));
  EXPECT_EQ(alphas(1.5)[1].second, 1);
}

// Keeps the last selection it was given. The -1 stands for none, as the ids in these tests start
// at 0.
class ChosenRoute : public VTTransitRouteListDelegate {
 public:
  void selectRouteId(std::int64_t routeId, std::int64_t subId) override { chosen = {routeId, subId}; }
  std::pair<std::int64_t, std::int64_t> chosen{-1, -1};
};

TEST_F(Timeline, AColumnHandsBackItsGroupWithTheMainRouteAndANumberOnlyScrolls) {
  Route alternative = simple(8, 20, 9, 0, 1);
  alternative.position = "sub";
  auto delegate = std::make_shared<ChosenRoute>();
  // The last argument picks alternative 1 for the second group, so its column starts at 08:20 and
  // not at the main route's 08:10.
  auto list = open(document({simple(8, 0, 8, 30, 0), simple(8, 10, 8, 50, 1), alternative}), 0, {0, 1});
  list->setListDelegate(delegate);
  // The second group shows its alternative: the column is drawn from it.
  EXPECT_EQ(list->routeButtons()[1]->sTime(), at(8, 20));
  // The tap reports route 1 with sub id 0, although the column was showing alternative 1.
  list->routeButtons()[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(delegate->chosen, (std::pair<std::int64_t, std::int64_t>{1, 0}));
  // Cleared, so that the check after the second tap cannot see the result of the first.
  delegate->chosen = {-1, -1};
  auto& number = static_cast<ui::Control&>(*list->headerContentView()->subviews()[1]);
  number.sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(delegate->chosen.first, -1);
}

}  // namespace
