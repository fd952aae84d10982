// The landscape station strip: its drawing (slots, marks, bars, times, the
// band of a tile, the station names set vertically) and its schedule (the
// stretches of a journey, waits, passed stations, the day roll-over, where
// the marker stands at a moment, documents without usable dates).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Common/AddFormatter.h"
#include "RouteDetail/VTTransitStationListContentView.h"
#include "RouteDetail/VTTransitStationSchedule.h"
#include "RouteDetail/VTVerticalTextLayout.h"
#include "RouteDetailTestSupport.h"
#include "UI/TiledDrawing.h"

namespace {

using rd::T;
using Entry = VTTransitStationScheduleEntry;

// A station passed by a leg: its type and, when given, its time "HH:MM".
base::Value passed(const std::string& name, const std::string& type, const std::string& hhmm = "") {
  base::Value p = base::Value::dictionary();
  p.set("~A", rd::A({{"type", type}}));
  p.set("station", base::Value::dictionary({{"stationName", T(name)}}));
  if (!hhmm.empty()) {
    p.set("time", base::Value::dictionary({{"hour", T(hhmm.substr(0, 2))}, {"min", T(hhmm.substr(3, 2))}}));
  }
  return p;
}

// An array of the values, in order (values only move).
template <typename... V>
base::Value list(V&&... values) {
  base::Value out = base::Value::array();
  (out.append(std::forward<V>(values)), ...);
  return out;
}

base::Value withPassed(base::Value leg, base::Value stations) {
  leg.set("lineTransitInfoList", base::Value::dictionary({{"lineTransitInfo", std::move(stations)}}));
  return leg;
}

template <typename... V>
base::Value routeOf(V&&... legs) {
  return rd::route(list(std::forward<V>(legs)...));
}

base::Date at(const std::string& text) { return *AddFormatter::dateWithFormat("yyyy/MM/dd HH:mm:ss", text); }

// ---- Vertical text ------------------------------------------------------------

TEST(VerticalText, GlyphRules) {
  struct Case {
    const char* text;
    std::vector<std::string> glyphs;
  };
  const std::vector<Case> cases = {
      {"新宿", {"新", "宿"}},
      // Parentheses of either width take their vertical forms.
      {"本町(東)", {"本", "町", "\uFE35", "東", "\uFE36"}},
      {"本町（東）", {"本", "町", "\uFE35", "東", "\uFE36"}},
      // The long-vowel mark becomes a bar.
      {"センター", {"セ", "ン", "タ", "|"}},
      // A flag (two regional indicators) is one glyph, two flags two.
      {"\U0001F1EF\U0001F1F5駅", {"\U0001F1EF\U0001F1F5", "駅"}},
      {"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8", {"\U0001F1EF\U0001F1F5", "\U0001F1FA\U0001F1F8"}},
      // A lone regional indicator is a pair like any other.
      {"\U0001F1EFA", {"\U0001F1EF", "A"}},
      // Any other surrogate pair stays whole.
      {"駅\U0001F600前", {"駅", "\U0001F600", "前"}},
      // The enclosing keycap is dropped; what it enclosed stays.
      {"1\u20E3番", {"1", "番"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VTVerticalTextLayout::glyphs(c.text), c.glyphs) << c.text;
  }
}

class VerticalLayout : public ::testing::Test {
 protected:
  // Fixed metrics: every line 1.2 x the font size, 18 points at 15.
  void SetUp() override { ui::setTextMetrics(std::make_shared<ui::FixedTextMetrics>()); }
  static std::string repeat(const std::string& glyph, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += glyph;
    return s;
  }
};

TEST_F(VerticalLayout, OneColumnIsCentredOnTheGivenX) {
  const auto layout = VTVerticalTextLayout::layout("新宿駅", ui::Font::systemFont(15), 100, 82, 230);
  EXPECT_EQ(layout.columns, 1);
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[0].rect, ui::Rect(92.5, 82, 15, 18));
  EXPECT_EQ(layout.glyphs[2].rect, ui::Rect(92.5, 118, 15, 18));
}

TEST_F(VerticalLayout, ColumnsRunRightToLeftAndALongNameIsCutAfterThree) {
  // 12 glyphs of 18 points fit in 230; the 40 glyphs fill three columns and 4 are left out.
  const auto layout = VTVerticalTextLayout::layout(repeat("駅", 40), ui::Font::systemFont(15), 100, 82, 230);
  EXPECT_EQ(layout.columns, 3);
  ASSERT_EQ(layout.glyphs.size(), 36u);
  EXPECT_EQ(layout.glyphs[0].rect, ui::Rect(107.5, 82, 15, 18));   // first column on the right
  EXPECT_EQ(layout.glyphs[11].rect, ui::Rect(107.5, 280, 15, 18));
  EXPECT_EQ(layout.glyphs[12].rect, ui::Rect(92.5, 82, 15, 18));
  EXPECT_EQ(layout.glyphs[24].rect, ui::Rect(77.5, 82, 15, 18));
  EXPECT_EQ(layout.glyphs[35].rect, ui::Rect(77.5, 280, 15, 18));
}

TEST_F(VerticalLayout, TheCountOfTheGivenFontPlacesTheColumns) {
  // Counted at 20 points (24 high: 9 to a column) the 20 glyphs make three
  // columns; drawn at 15 points (18 high) they take only two, still placed
  // for a block of three 20-point columns.
  const auto layout = VTVerticalTextLayout::layout(repeat("駅", 20), ui::Font::systemFont(20), 100, 82, 230);
  EXPECT_EQ(layout.columns, 3);
  ASSERT_EQ(layout.glyphs.size(), 20u);
  EXPECT_EQ(layout.glyphs[0].rect.origin.x, 100 + 30 - 20);
  EXPECT_EQ(layout.glyphs[12].rect.origin.x, 100 + 30 - 40);
  EXPECT_EQ(layout.glyphs[19].rect, ui::Rect(90, 82 + 7 * 18, 20, 18));
}

TEST_F(VerticalLayout, SmallKanaSitUpAndRight) {
  const auto layout = VTVerticalTextLayout::layout("きゃく", ui::Font::systemFont(15), 100, 82, 230);
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[1].rect, ui::Rect(92.5 + 15.0 / 8, 100 - 18.0 / 8, 15, 18));
  EXPECT_EQ(layout.glyphs[2].rect, ui::Rect(92.5, 118, 15, 18));
}

TEST_F(VerticalLayout, GlyphsAreDrawnWhiteInTheColourFontClippedToTheirRectangles) {
  ui::RecordingGraphicsContext ctx;
  VTVerticalTextLayout::draw(ctx, "東(西)", ui::Font::systemFont(15), 50, 82, 230);
  ASSERT_EQ(ctx.texts().size(), 4u);
  EXPECT_EQ(ctx.texts()[1].text, "\uFE35");
  EXPECT_EQ(ctx.texts()[1].style.font.fontName(), "AppleColorEmoji");
  EXPECT_EQ(ctx.texts()[1].style.color, ui::Color::white());
  EXPECT_EQ(ctx.texts()[1].style.alignment, ui::TextAlignment::Center);
  EXPECT_EQ(ctx.count("clipToRect"), 4);
}

// ---- Strip drawing ------------------------------------------------------------

class StripDrawing : public rd::RouteDetailTest {
 protected:
  std::shared_ptr<VTTransitStationListContentView> viewFor(const base::Value& route) {
    auto view = std::make_shared<VTTransitStationListContentView>(ui::Rect(0, 0, 568, 320));
    view->setRoute(std::make_shared<const base::Value>(route.clone()));
    return view;
  }
  static ui::RecordingGraphicsContext draw(VTTransitStationListContentView& view, const ui::Rect& tile) {
    ui::RecordingGraphicsContext ctx;
    view.drawRect(ctx, tile);
    return ctx;
  }
  static std::vector<std::string> imageNames(const ui::RecordingGraphicsContext& ctx) {
    std::vector<std::string> out;
    for (const auto& i : ctx.images()) out.push_back(i.name);
    return out;
  }
  static std::vector<std::string> times(const ui::RecordingGraphicsContext& ctx) {
    std::vector<std::string> out;
    for (const auto& t : ctx.texts()) {
      if (t.style.font.fontName() == "HelveticaNeue") out.push_back(t.text);
    }
    return out;
  }
  static const ui::Rect kWholeTile;
};
const ui::Rect StripDrawing::kWholeTile(0, 0, 1280, 1280);

TEST_F(StripDrawing, OneWalkingLegDrawsDepartureBarAndArrival) {
  auto view = viewFor(routeOf(rd::leg("", "徒歩", rd::point("東京", "20001", "09:00"),
                                       rd::point("大手町", "20002", "09:07"), "徒歩")));
  EXPECT_EQ(view->totalWidth(), 150);
  EXPECT_EQ(view->bounds().size, ui::Size(150, 320));
  const auto ctx = draw(*view, kWholeTile);
  ASSERT_EQ(ctx.images().size(), 3u);
  EXPECT_EQ(ctx.images()[0].name, "ico_a_06");
  EXPECT_EQ(ctx.images()[0].rect, ui::Rect(30, 50, 20, 20));
  EXPECT_EQ(ctx.images()[1].name, "oth_a_13");
  EXPECT_EQ(ctx.images()[1].rect, ui::Rect(47, 50, 56, 20));
  EXPECT_EQ(ctx.images()[2].name, "ico_a_10");
  EXPECT_EQ(ctx.images()[2].rect, ui::Rect(100, 50, 20, 20));
  ASSERT_EQ(times(ctx), (std::vector<std::string>{"09:00", "09:07"}));
  const auto& time = ctx.texts()[0];
  EXPECT_EQ(time.rect, ui::Rect(20, 32, 40, 13));
  EXPECT_EQ(time.style.font, ui::Font("HelveticaNeue", 13));
  EXPECT_EQ(time.style.color, ui::Color::white());
  EXPECT_EQ(time.style.alignment, ui::TextAlignment::Center);
  EXPECT_EQ(time.style.lineBreakMode, ui::LineBreakMode::TruncateTail);
  // The names down from y 82, each centred on its mark.
  std::vector<std::string> glyphs;
  for (const auto& t : ctx.texts()) {
    if (t.style.font.fontName() == "AppleColorEmoji") glyphs.push_back(t.text);
  }
  EXPECT_EQ(glyphs, (std::vector<std::string>{"東", "京", "大", "手", "町"}));
  EXPECT_EQ(ctx.texts()[1].rect, ui::Rect(32.5, 82, 15, 18));
}

TEST_F(StripDrawing, NoRouteOrNoLegsDrawsNothing) {
  auto view = std::make_shared<VTTransitStationListContentView>(ui::Rect(0, 0, 568, 320));
  EXPECT_TRUE(draw(*view, kWholeTile).calls().empty());
  auto empty = viewFor(rd::route(base::Value::array()));
  EXPECT_EQ(empty->totalWidth(), 80);
  EXPECT_TRUE(draw(*empty, kWholeTile).calls().empty());
}

TEST_F(StripDrawing, MarksFollowTrainsAndStationTypes) {
  // Leg 1 passes a stop, a station passed without stopping, a station of an
  // unknown type (the mark before it again) and an untimed stop; leg 2 is the
  // same train, leg 3 another one.
  base::Value first = withPassed(rd::leg("7", "中央線", rd::point("東京", "1", "09:00"), rd::point("新宿", "5", "09:20")),
                                 list(passed("神田", "stop", "09:02"), passed("御茶ノ水", "skip"),
                                      passed("水道橋", "unknown", "09:06"), passed("四ツ谷", "stop")));
  auto view = viewFor(routeOf(std::move(first),
                               rd::leg("7", "中央線快速", rd::point("新宿", "5", "09:20"), rd::point("中野", "6", "09:25")),
                               rd::leg("9", "東西線", rd::point("中野", "6", "09:30"), rd::point("高田馬場", "7", "09:40"))));
  EXPECT_EQ(view->totalWidth(), 30 + 70 * 7 + 50);
  const auto ctx = draw(*view, kWholeTile);
  std::vector<std::string> marks;
  for (const auto& i : ctx.images()) {
    if (i.name.starts_with("ico_")) marks.push_back(i.name + "@" + std::to_string(static_cast<int>(i.rect.origin.x)));
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"ico_a_06@30", "ico_a_07@100", "ico_a_09@170", "ico_a_09@240",
                                             "ico_a_07@310", "ico_a_07@380", "ico_a_08@450", "ico_a_10@520"}));
  // No time for the untimed stations; a transfer shows the next leg's departure.
  EXPECT_EQ(times(ctx), (std::vector<std::string>{"09:00", "09:02", "09:06", "09:20", "09:30", "09:40"}));
}

TEST_F(StripDrawing, BarOfEachKindOfLeg) {
  struct Case {
    const char* railKind;
    const char* lineName;
    const char* bar;
  };
  const std::vector<Case> cases = {
      {"徒歩", "徒歩", "oth_a_13"},      {"移動", "徒歩", "oth_a_13"},   {"飛行機", "JAL101", "oth_a_14"},
      {"バス", "都営バス", "oth_a_15"},  {"タクシー", "", "oth_a_15"},   {"移動", "バス", "oth_a_15"},
      {"移動", "タクシー", "oth_a_15"},  {"電車", "山手線", "oth_a_16"}, {"移動", "自転車", "oth_a_16"},
  };
  for (const Case& c : cases) {
    auto view = viewFor(routeOf(rd::leg("1", c.lineName, rd::point("甲", "1", "09:00"), rd::point("乙", "2", "09:10"),
                                         c.railKind)));
    EXPECT_EQ(draw(*view, kWholeTile).images().at(1).name, c.bar) << c.railKind << " " << c.lineName;
  }
}

TEST_F(StripDrawing, EachTileDrawsTheSlotsInItsBandAndAlwaysTheArrival) {
  // A departure, 18 stations passed and the arrival: 30 + 70 x 19 + 50 = 1410 points, two tiles.
  base::Value stations = base::Value::array();
  for (int i = 1; i < 19; ++i) stations.append(passed("駅" + std::to_string(i), "stop", "09:" + std::to_string(10 + i)));
  auto view = viewFor(routeOf(withPassed(rd::leg("1", "線", rd::point("始", "1", "09:00"), rd::point("終", "2", "09:40")),
                                          std::move(stations))));
  ASSERT_EQ(view->totalWidth(), 1410);
  const auto tiles = ui::drawTiles(*view, view->bounds());
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1].rect, ui::Rect(1280, 0, 130, 320));
  auto marksAt = [](const ui::RecordingGraphicsContext& ctx) {
    std::vector<int> xs;
    for (const auto& i : ctx.images()) {
      if (i.name.starts_with("ico_")) xs.push_back(static_cast<int>(i.rect.origin.x));
    }
    return xs;
  };
  // The first tile: marks whose 20 points end before 1280 + 100; the second:
  // marks that begin after 1180.
  const auto first = marksAt(tiles[0].context);
  EXPECT_EQ(first.front(), 30);
  EXPECT_EQ(first.back(), 1360);  // the arrival, drawn whatever the band
  EXPECT_EQ(first[first.size() - 2], 1290);
  EXPECT_EQ(first.size(), 20u);
  EXPECT_EQ(marksAt(tiles[1].context), (std::vector<int>{1220, 1290, 1360}));
  // Far from every slot only the arrival's mark is drawn.
  const auto far = draw(*view, ui::Rect(5000, 0, 1280, 1280));
  EXPECT_EQ(imageNames(far), (std::vector<std::string>{"ico_a_10"}));
  EXPECT_TRUE(far.texts().empty());
}

TEST_F(StripDrawing, TheTilesAreDrawnOnTheMainThreadFromTheViewsOwnCopy) {
  auto route = std::make_shared<base::Value>(
      routeOf(rd::leg("1", "線", rd::point("東京", "1", "09:00"), rd::point("新宿", "2", "09:20"))));
  auto view = std::make_shared<VTTransitStationListContentView>(ui::Rect(0, 0, 568, 320));
  view->setRoute(std::make_shared<const base::Value>(route->clone()));
  // Workers cannot halve a drawing of one full tile and a sliver.
  EXPECT_FALSE(view->layer().drawsTilesConcurrently());
  EXPECT_EQ(view->layer().tileSize(), ui::Size(1280, 1280));
  // The document may change or go; the strip keeps drawing what it was given.
  route.reset();
  EXPECT_EQ(times(draw(*view, kWholeTile)), (std::vector<std::string>{"09:00", "09:20"}));
}

TEST_F(StripDrawing, NonNumericTimesReadAsZero) {
  base::Value from = rd::point("東京", "1", "09:00");
  from.child("time").set("hour", T("--"));
  auto view = viewFor(routeOf(rd::leg("1", "線", std::move(from), rd::point("新宿", "2", "09:20"))));
  EXPECT_EQ(times(draw(*view, kWholeTile)).front(), "00:00");
}

// ---- Schedule -------------------------------------------------------------------

class StripSchedule : public rd::RouteDetailTest {};

// Slot 0 Tokyo 10:00, slot 1 untimed, slot 2 a stop at 10:10, slot 3 the
// transfer (in 10:20, out 10:25), slot 4 the arrival at 10:40.
base::Value transferRoute(const std::string& secondDeparture = "10:25") {
  return routeOf(
      withPassed(rd::leg("1", "線", rd::point("甲", "1", "10:00"), rd::point("丁", "4", "10:20")),
                 list(passed("乙", "skip"), passed("丙", "stop", "10:10"))),
       rd::leg("2", "線", rd::point("丁", "4", secondDeparture), rd::point("戊", "5", "10:40")));
}

TEST_F(StripSchedule, StretchesWaitsAndPassedStations) {
  const base::Value route = transferRoute();
  const auto schedule = VTTransitStationSchedule::make(&route, 20);
  EXPECT_EQ(schedule, (std::vector<Entry>{{at("2025/06/02 10:00:00"), at("2025/06/02 10:10:00"), 20, 160},
                                          {at("2025/06/02 10:10:00"), at("2025/06/02 10:20:00"), 160, 230},
                                          {at("2025/06/02 10:20:00"), at("2025/06/02 10:25:00"), 230, 230},
                                          {at("2025/06/02 10:25:00"), at("2025/06/02 10:40:00"), 230, 300}}));
}

TEST_F(StripSchedule, TheMarkerAtAMoment) {
  const base::Value route = transferRoute();
  const auto schedule = VTTransitStationSchedule::make(&route, 20);
  struct Case {
    const char* now;
    std::optional<double> x;
    VTTransitStationSchedule::Parking parking;
  };
  using P = VTTransitStationSchedule::Parking;
  const std::vector<Case> cases = {
      {"2025/06/02 10:05:00", 90, P::Stay},             // over the untimed station, 70 from the start
      {"2025/06/02 10:15:00", 195, P::Stay},            // half-way to the transfer
      {"2025/06/02 10:22:30", 230, P::Stay},            // waiting on the transfer station
      {"2025/06/02 10:00:00", std::nullopt, P::Stay},   // the start itself is outside (strict)
      {"2025/06/02 10:10:00", std::nullopt, P::Stay},   // a boundary: the marker stays
      {"2025/06/02 09:59:59", std::nullopt, P::BeforeDeparture},
      {"2025/06/02 10:40:01", std::nullopt, P::AfterArrival},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VTTransitStationSchedule::movingPosition(schedule, at(c.now)), c.x) << c.now;
    EXPECT_EQ(VTTransitStationSchedule::parking(schedule, at(c.now)), c.parking) << c.now;
  }
  EXPECT_EQ(VTTransitStationSchedule::parking({}, at("2025/06/02 10:05:00")), P::Stay);
}

TEST_F(StripSchedule, ADepartureInTheMinuteOfTheArrivalAddsNoWait) {
  const base::Value route = transferRoute("10:20");
  const auto schedule = VTTransitStationSchedule::make(&route, 20);
  ASSERT_EQ(schedule.size(), 3u);
  EXPECT_EQ(schedule[1].toDate, schedule[2].fmDate);
  EXPECT_EQ(schedule[2].fmPos, 230);
}

TEST_F(StripSchedule, PassedStationsAfterMidnightLieOnTheNextDay) {
  const base::Value route =
      routeOf(withPassed(rd::leg("1", "線", rd::point("甲", "1", "23:58"), rd::point("丁", "4", "00:09", 3)),
                          list(passed("乙", "stop", "00:03"), passed("丙", "stop", "00:06"))));
  const auto schedule = VTTransitStationSchedule::make(&route, 20);
  EXPECT_EQ(schedule, (std::vector<Entry>{{at("2025/06/02 23:58:00"), at("2025/06/03 00:03:00"), 20, 90},
                                          {at("2025/06/03 00:03:00"), at("2025/06/03 00:06:00"), 90, 160},
                                          {at("2025/06/03 00:06:00"), at("2025/06/03 00:09:00"), 160, 230}}));
  EXPECT_EQ(VTTransitStationSchedule::movingPosition(schedule, at("2025/06/03 00:00:30")), 20 + 70 * 0.5);
}

TEST_F(StripSchedule, MissingOrUnreadableDatesLeaveTheirStretchesOut) {
  // Leg 1 has no dates; leg 2 a month that does not exist; leg 3 is sound.
  base::Value noDate = rd::point("甲", "1", "10:00");
  noDate.remove("date");
  base::Value badMonth = rd::point("乙", "2", "10:30");
  badMonth.child("date").set("month", T("13"));
  base::Value noTime = rd::point("丙", "3", "10:50");
  noTime.remove("time");
  const base::Value route = routeOf(
      withPassed(rd::leg("1", "線", std::move(noDate), rd::point("乙", "2", "10:20")), list(passed("x", "stop", "10:10"))),
       rd::leg("2", "線", std::move(badMonth), rd::point("丙", "3", "10:40")),
       rd::leg("3", "線", rd::point("丙", "3", "10:45"), rd::point("丁", "4", "11:00")),
       rd::leg("4", "線", std::move(noTime), rd::point("戊", "5", "11:10")));
  const auto schedule = VTTransitStationSchedule::make(&route, 20);
  // Leg 1's passed station (on an unknown day) and its arrival cannot be
  // placed; leg 2 begins on no day; leg 3 is placed at its own slots (3 to 4);
  // leg 4 has no departure time.
  EXPECT_EQ(schedule, (std::vector<Entry>{{at("2025/06/02 10:45:00"), at("2025/06/02 11:00:00"), 230, 300}}));
  // A route without legs, or none at all.
  const base::Value bare = rd::route(base::Value::dictionary());
  EXPECT_TRUE(VTTransitStationSchedule::make(&bare, 20).empty());
  EXPECT_TRUE(VTTransitStationSchedule::make(nullptr, 20).empty());
}

}  // namespace
